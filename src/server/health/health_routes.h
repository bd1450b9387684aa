// /healthz (liveness, JSON) and /metrics (Prometheus text of the process's
// registry). Handlers are thread-safe.
#pragma once

#include "server/http/router.h"

namespace server::health {

void Register(http::Router& router);

}  // namespace server::health
