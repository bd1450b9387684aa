// Runs a built program to its end and returns its exit status and output, for
// tests of the command-line programs. Output goes through files in a temporary
// folder, so a chatty program cannot block on a full pipe. Any thread.
#pragma once

#include <string>
#include <vector>

namespace quibbo::testing {

struct ProgramResult {
  int exitCode = -1;  // -1 when it could not be started or did not exit normally
  std::string out;
  std::string err;
};

// `input` becomes the program's standard input.
ProgramResult RunProgram(const std::string& path, const std::vector<std::string>& args,
                         const std::string& input = "");

}  // namespace quibbo::testing
