// Runs the real quibbo program headless for a bounded number of frames.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

#include "support/temp_dir.h"

namespace quibbo {
namespace {

struct RunResult {
  int exitCode = -1;
  std::string output;
};

// Runs `args` (already shell-quoted) with the program, collecting stdout and stderr.
RunResult RunQuibbo(const std::string& args) {
  RunResult result;
  std::string command = std::string("'") + QUIBBO_BIN + "' " + args + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return result;
  std::array<char, 4096> buffer{};
  while (std::fgets(buffer.data(), buffer.size(), pipe)) result.output += buffer.data();
  int status = ::pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

TEST(QuibboProgram, HeadlessRunStartsTheTitleAndExitsCleanly) {
  testing::TempDir dir;
  RunResult run = RunQuibbo("--headless --frames 120 --data-dir '" + dir.Path() + "'");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("title started"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find(dir.Path()), std::string::npos) << "the data folder is the one given: " << run.output;
}

TEST(QuibboProgram, HelpAndBadArguments) {
  RunResult help = RunQuibbo("--help");
  EXPECT_EQ(help.exitCode, 0);
  for (const char* flag : {"--headless", "--frames", "--data-dir"}) {
    EXPECT_NE(help.output.find(flag), std::string::npos) << flag;
  }
  EXPECT_NE(RunQuibbo("--frames -3 --headless").exitCode, 0);
  EXPECT_NE(RunQuibbo("--no-such-flag").exitCode, 0);
}

}  // namespace
}  // namespace quibbo
