// How the storages report a failure of the database itself: logged for the
// operator, counted in /metrics, and answered to the client as an internal
// error without the database's text. Thread-safe.
#pragma once

#include <string>

#include "server/backend/api_error.h"

namespace server::backend {

ApiError StorageFailure(const std::string& operation, const std::string& detail);

}  // namespace server::backend
