// The engine logs through the base layer's log; these names keep the engine's
// callers short. Thread-safe, as the base log is.
#pragma once

#include "base/log.h"

namespace engine {

using base::Log;
using base::LogDebug;
using base::LogError;
using base::LogInfo;
using base::LogLevel;
using base::LogLevelName;
using base::LogSink;
using base::LogWarning;
using base::SetDebugLogging;
using base::SetLogSink;

}  // namespace engine
