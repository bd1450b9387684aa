// The log of every layer: debug, info, warning and error lines.
// Thread-safe: network threads may log too. Tests can capture lines with a sink.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace base {

enum class LogLevel { Debug, Info, Warning, Error };

const char* LogLevelName(LogLevel level);

// Writes one line. Debug lines are only written when debug logging is on.
void Log(LogLevel level, std::string_view message);
inline void LogDebug(std::string_view m) { Log(LogLevel::Debug, m); }
inline void LogInfo(std::string_view m) { Log(LogLevel::Info, m); }
inline void LogWarning(std::string_view m) { Log(LogLevel::Warning, m); }
inline void LogError(std::string_view m) { Log(LogLevel::Error, m); }

void SetDebugLogging(bool on);
// Prefixes each printed line with its UTC time to the millisecond (the server's
// lines are read later, beside other logs). Off by default.
void SetLogTimestamps(bool on);

// Buffered, info and debug lines wait in memory for at most 100 ms (or until
// 64 KiB are waiting) and go out in one write, so that a busy server does not
// make a system call per request; a warning or an error writes what waits and
// itself at once. Turning it off (or FlushLog) writes what waits. Off by default.
void SetLogBuffered(bool on);
void FlushLog();

// A sink receives every line (debug lines too, whether or not they are printed).
// An empty sink restores the default, which prints to standard error.
using LogSink = std::function<void(LogLevel, std::string_view)>;
void SetLogSink(LogSink sink);

}  // namespace base
