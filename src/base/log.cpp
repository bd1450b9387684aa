#include "base/log.h"

#include <unistd.h>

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

// The lines of a combined log: a thread that logs while no write runs writes
// its line itself; lines logged meanwhile wait here and the writing thread
// writes them too, all in one call, before it returns. Under LogMutex, which
// is not held over the system call; one writer at a time keeps the order.
struct Combined {
  bool on = false;
  bool writing = false;
  std::string waiting;
};
Combined& Combining() {
  static Combined c;
  return c;
}

void WriteAll(const std::string& text) {
  for (std::size_t done = 0; done < text.size();) {
    ssize_t n = ::write(STDERR_FILENO, text.data() + done, text.size() - done);
    if (n <= 0) return;  // nowhere to report a failing standard error
    done += static_cast<std::size_t>(n);
  }
}

// Writes what waits unless another thread is writing (it will); `lock` holds
// LogMutex on entry and on return.
void WriteWaiting(std::unique_lock<std::mutex>& lock) {
  Combined& c = Combining();
  if (c.writing) return;
  c.writing = true;
  std::string text;
  while (!c.waiting.empty()) {
    text.clear();
    text.swap(c.waiting);
    lock.unlock();
    WriteAll(text);
    lock.lock();
  }
  c.writing = false;
}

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
  std::unique_lock<std::mutex> lock(LogMutex());
  if (Sink()) {
    Sink()(level, message);
    return;
  }
  if (level == LogLevel::Debug && !debugLogging) return;
  if (!Combining().on) {
    std::string stamp = timestamps ? Stamp() : std::string();
    std::fprintf(stderr, "%s[%s] %.*s\n", stamp.c_str(), LogLevelName(level), static_cast<int>(message.size()),
                 message.data());
    return;
  }
  std::string& waiting = Combining().waiting;
  if (timestamps) waiting += Stamp();
  waiting += '[';
  waiting += LogLevelName(level);
  waiting += "] ";
  waiting += message;
  waiting += '\n';
  WriteWaiting(lock);
}

void SetLogBuffered(bool on) {
  std::unique_lock<std::mutex> lock(LogMutex());
  if (on) std::fflush(stderr);
  Combining().on = on;
  WriteWaiting(lock);
}

void FlushLog() {
  std::unique_lock<std::mutex> lock(LogMutex());
  WriteWaiting(lock);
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
