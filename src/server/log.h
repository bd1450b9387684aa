// quibbo-server's log: one timestamped line per call on standard error.
// Thread-safe. Callers never pass passwords, session tokens or query strings.
#pragma once

#include <string_view>

namespace server {

enum class LogLevel { Info, Warning, Error };

void Log(LogLevel level, std::string_view message);
inline void LogInfo(std::string_view m) { Log(LogLevel::Info, m); }
inline void LogWarning(std::string_view m) { Log(LogLevel::Warning, m); }
inline void LogError(std::string_view m) { Log(LogLevel::Error, m); }

}  // namespace server
