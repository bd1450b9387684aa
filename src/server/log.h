// quibbo-server logs through the base layer's log (main turns its timestamps
// on); these names keep the server's callers short. Thread-safe. Callers never
// pass passwords, session tokens or query strings.
#pragma once

#include "base/log.h"

namespace server {

using base::Log;
using base::LogError;
using base::LogInfo;
using base::LogLevel;
using base::LogWarning;

}  // namespace server
