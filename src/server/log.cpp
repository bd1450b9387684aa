/*
 * Formats a UTC timestamp with milliseconds, the level and the message, and writes them to
 * standard error under one process-wide mutex so that lines from different threads do not mix.
 */
#include "server/log.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace server {
namespace {

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

}  // namespace

void Log(LogLevel level, std::string_view message) {
  static std::mutex mutex;
  auto now = std::chrono::system_clock::now();
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &utc);
  std::lock_guard<std::mutex> lock(mutex);
  // The explicit length is needed because a string_view need not end in a null character.
  std::fprintf(stderr, "%s.%03dZ [%s] %.*s\n", stamp, static_cast<int>(millis), LevelName(level),
               static_cast<int>(message.size()), message.data());
}

}  // namespace server
