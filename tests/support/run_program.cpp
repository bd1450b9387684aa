#include "support/run_program.h"

#include <chrono>

#include "support/child_process.h"

namespace quibbo::testing {

ProgramResult RunProgram(const std::string& path, const std::vector<std::string>& args,
                         const std::string& input) {
  ChildOptions options;
  options.input = input;
  // A program that hangs is killed after a generous bound, so the test ends.
  ChildResult run = RunChild(path, args, options, std::chrono::seconds(60));
  return {run.exitCode, std::move(run.out), std::move(run.err)};
}

}  // namespace quibbo::testing
