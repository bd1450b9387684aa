// Runs the real quibbo program for a test, in the background: headless (and
// whatever else `args` says), its output in a log file kept with the test's
// folder on failure. A test waits (bounded) for lines in the log and stops the
// game by SIGTERM, as a player closing it would; the child dies with the test
// process, and one still running when this object goes is killed.
// Use from one thread.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/temp_dir.h"

namespace quibbo::testing {

class GameProcess {
 public:
  explicit GameProcess(std::vector<std::string> args);
  ~GameProcess();
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  ::testing::AssertionResult Start();
  // Waits until the log from offset `from` on holds every one of `lines` (as substrings), the game
  // exits, or `limit` passes.
  ::testing::AssertionResult WaitForOutput(const std::vector<std::string>& lines,
                                           std::chrono::seconds limit = std::chrono::seconds(30),
                                           std::size_t from = 0);
  // Waits up to `limit` for the game to end by itself; its status as waitpid tells it (also when
  // WaitForOutput saw it end first), -1 when it is still running (or was not started).
  int WaitForExit(std::chrono::seconds limit);
  // SIGTERM and a bounded wait (SIGKILL after it); the exit status as waitpid tells it, -1 when not running.
  int Stop();

  bool Running() const { return child_.Running(); }
  std::string Output() const;

 private:
  std::vector<std::string> args_;
  TempDir dir_;
  std::string logPath_;
  ChildProcess child_;
  int exitStatus_ = -1;  // once reaped
};

}  // namespace quibbo::testing
