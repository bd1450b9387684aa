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

// Combined: a line is written at once by the thread that logs it, unless
// another thread's write is running; then it waits and that thread writes it
// with the others that came meanwhile, in one call, so that a busy server does
// not make a system call per request while an idle one shows each line at
// once. FlushLog writes what waits, should a write still run. Off by default.
void SetLogBuffered(bool on);
void FlushLog();

// A sink receives every line (debug lines too, whether or not they are printed).
// An empty sink restores the default, which prints to standard error.
using LogSink = std::function<void(LogLevel, std::string_view)>;
void SetLogSink(LogSink sink);

}  // namespace base
