// Collects the engine's log lines (debug lines too) while it lives, then puts the
// default sink back. One at a time; lines may arrive from any thread.
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log.h"

namespace quibbo::testing {

class LogCapture {
 public:
  struct Line {
    engine::LogLevel level;
    std::string text;
  };

  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<Line> Lines() const;
  // Whether a line of this level contains `part`.
  bool Has(engine::LogLevel level, std::string_view part) const;
  // Whether any line at all contains `part`.
  bool Mentions(std::string_view part) const;

 private:
  mutable std::mutex mutex_;
  std::vector<Line> lines_;
};

}  // namespace quibbo::testing
