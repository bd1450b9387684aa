// How stored objects look on the wire: their fields plus objectId, createdAt
// and updatedAt (ISO times). Reads that change nothing write the same from
// the stored text (object_text.h). Thread-safe.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "server/backend/object_model.h"

namespace server::backend {

nlohmann::json ObjectJson(const StoredObject& object);
// The same, taking the fields over instead of copying them.
nlohmann::json ObjectJson(StoredObject&& object);

}  // namespace server::backend
