#include "base/log.h"

#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <thread>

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

constexpr std::size_t kBufferLimit = 64 * 1024;

// The lines waiting to be written while the log is buffered. Lines are added
// under LogMutex; the writing takes WriteMutex first, so that lines reach
// standard error in the order they were logged while LogMutex is not held
// over the system call.
struct Buffered {
  bool on = false;
  std::string waiting;
  std::mutex writeMutex;
  std::condition_variable wake;
  bool stopping = false;
  std::thread flusher;
};
Buffered& Buffer() {
  static Buffered b;
  return b;
}

void WriteAll(const std::string& text) {
  for (std::size_t done = 0; done < text.size();) {
    ssize_t n = ::write(STDERR_FILENO, text.data() + done, text.size() - done);
    if (n <= 0) return;  // nowhere to report a failing standard error
    done += static_cast<std::size_t>(n);
  }
}

// Writes what waits; called without LogMutex.
void WriteWaiting() {
  std::lock_guard<std::mutex> writing(Buffer().writeMutex);
  std::string text;
  {
    std::lock_guard<std::mutex> lock(LogMutex());
    text.swap(Buffer().waiting);
  }
  WriteAll(text);
}

void RunFlusher() {
  std::unique_lock<std::mutex> lock(LogMutex());
  while (!Buffer().stopping) {
    Buffer().wake.wait_for(lock, std::chrono::milliseconds(100));
    lock.unlock();
    WriteWaiting();
    lock.lock();
  }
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
  if (!Buffer().on) {
    std::string stamp = timestamps ? Stamp() : std::string();
    std::fprintf(stderr, "%s[%s] %.*s\n", stamp.c_str(), LogLevelName(level), static_cast<int>(message.size()),
                 message.data());
    return;
  }
  std::string& waiting = Buffer().waiting;
  if (timestamps) waiting += Stamp();
  waiting += '[';
  waiting += LogLevelName(level);
  waiting += "] ";
  waiting += message;
  waiting += '\n';
  bool now = level == LogLevel::Warning || level == LogLevel::Error || waiting.size() >= kBufferLimit;
  lock.unlock();
  if (now) WriteWaiting();
}

void SetLogBuffered(bool on) {
  std::thread stopped;
  {
    std::lock_guard<std::mutex> lock(LogMutex());
    Buffered& b = Buffer();
    if (b.on == on) return;
    b.on = on;
    if (on) {
      std::fflush(stderr);
      b.stopping = false;
      b.flusher = std::thread(RunFlusher);
    } else {
      b.stopping = true;
      stopped = std::move(b.flusher);
    }
  }
  Buffer().wake.notify_all();
  if (stopped.joinable()) stopped.join();
  WriteWaiting();
}

void FlushLog() { WriteWaiting(); }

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
