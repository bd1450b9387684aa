// Runs a program for a test with an argument list (no shell), waits for it
// (killing it after a bounded time) and returns its exit status and output.
// Use from one thread.
#pragma once

#include <string>
#include <vector>

namespace quibbo::testing {

struct ProgramResult {
  int exitCode = -1;  // -1 when it could not start, did not finish in time or died by a signal
  std::string out;
  std::string err;
};

ProgramResult RunProgram(const std::vector<std::string>& argv, int timeoutSeconds = 60);

}  // namespace quibbo::testing
