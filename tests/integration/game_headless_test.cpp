// Runs the real quibbo program headless for a bounded number of frames.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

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
  // No server listens on port 1: the services fail and the title still runs.
  RunResult run = RunQuibbo("--headless --frames 120 --server http://127.0.0.1:1 --data-dir '" + dir.Path() + "'");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("title started"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find(dir.Path()), std::string::npos) << "the data folder is the one given: " << run.output;
}

// Reads the child's output until `needle` shows or `timeoutMs` passes without output.
bool ReadUntil(int fd, const std::string& needle, std::string& output, int timeoutMs) {
  std::array<char, 4096> buffer{};
  while (output.find(needle) == std::string::npos) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) return false;
    ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n <= 0) return false;
    output.append(buffer.data(), static_cast<std::size_t>(n));
  }
  return true;
}

TEST(QuibboProgram, TerminateSignalStopsTheLoopCleanly) {
  testing::TempDir dir;
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, out[1], 2);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  // Paced to the clock and capped at 600 frames (10 s), so it ends by itself if the signal is lost.
  std::vector<std::string> args = {QUIBBO_BIN, "--headless",         "--realtime", "--frames", "600",
                                   "--server", "http://127.0.0.1:1", "--data-dir", dir.Path()};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  ASSERT_EQ(::posix_spawn(&pid, QUIBBO_BIN, &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);

  std::string output;
  bool started = ReadUntil(out[0], "title started", output, 5000);
  ::kill(pid, SIGTERM);
  ReadUntil(out[0], std::string(1, '\0'), output, 15000);  // a needle never written: reads to the end
  int status = 0;
  ::waitpid(pid, &status, 0);
  ::close(out[0]);
  EXPECT_TRUE(started) << output;
  ASSERT_TRUE(WIFEXITED(status)) << output;
  EXPECT_EQ(WEXITSTATUS(status), 0) << output;
  EXPECT_NE(output.find("stopped after"), std::string::npos) << output;
  EXPECT_EQ(output.find("stopped after 600 frames"), std::string::npos) << "the signal did not stop it: " << output;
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
