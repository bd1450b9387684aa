#include "base/log.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace base {
namespace {

std::mutex& LogMutex() {
  static std::mutex m;
  return m;
}
LogSink& Sink() {
  static LogSink sink;
  return sink;
}
bool debugLogging = false;
bool timestamps = false;

// "2026-01-02T03:04:05.678Z "
std::string Stamp() {
  auto now = std::chrono::system_clock::now();
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[40];
  std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
  std::snprintf(text + n, sizeof text - n, ".%03dZ ", static_cast<int>(millis));
  return text;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

void Log(LogLevel level, std::string_view message) {
  std::lock_guard<std::mutex> lock(LogMutex());
  if (Sink()) {
    Sink()(level, message);
    return;
  }
  if (level == LogLevel::Debug && !debugLogging) return;
  std::string stamp = timestamps ? Stamp() : std::string();
  std::fprintf(stderr, "%s[%s] %.*s\n", stamp.c_str(), LogLevelName(level), static_cast<int>(message.size()),
               message.data());
}

void SetDebugLogging(bool on) {
  std::lock_guard<std::mutex> lock(LogMutex());
  debugLogging = on;
}

void SetLogTimestamps(bool on) {
  std::lock_guard<std::mutex> lock(LogMutex());
  timestamps = on;
}

void SetLogSink(LogSink sink) {
  std::lock_guard<std::mutex> lock(LogMutex());
  Sink() = std::move(sink);
}

}  // namespace base
