/*
 * Installs a sink that copies each line under a mutex, while the queries search a snapshot, so no
 * lock is held during a search.
 */
#include "support/log_capture.h"

namespace quibbo::testing {

LogCapture::LogCapture() {
  engine::SetLogSink([this](engine::LogLevel level, std::string_view text) {
    // The text is only a view, so it is copied into the stored line.
    std::lock_guard lock(mutex_);
    lines_.push_back({level, std::string(text)});
  });
}

LogCapture::~LogCapture() { engine::SetLogSink({}); }

std::vector<LogCapture::Line> LogCapture::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

bool LogCapture::Has(engine::LogLevel level, std::string_view part) const {
  // Lines() takes the non-recursive mutex itself; locking here as well would deadlock.
  for (const auto& line : Lines()) {
    if (line.level == level && line.text.find(part) != std::string::npos) return true;
  }
  return false;
}

bool LogCapture::Mentions(std::string_view part) const {
  for (const auto& line : Lines()) {
    if (line.text.find(part) != std::string::npos) return true;
  }
  return false;
}

}  // namespace quibbo::testing
