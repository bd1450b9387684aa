// The child-process helper every program-running fixture and benchmark uses:
// arguments, environment, input and output reach the right places, exit codes
// come back, and a child that hangs or outlives its owner is killed.
#include "support/child_process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace quibbo {
namespace {

using quibbo::testing::ChildOptions;
using quibbo::testing::ChildProcess;
using quibbo::testing::ChildResult;
using quibbo::testing::RunChild;

// With sh -c, the words after the script become $0 and $1, so "sh" is the shell's own name and
// "first arg" is what a script sees as $1.
ChildResult Shell(const std::string& script, ChildOptions options = {}) {
  return RunChild("/bin/sh", {"-c", script, "sh", "first arg"}, options);
}

TEST(ChildProcess, ArgumentsEnvironmentInputAndOutputReachTheirPlaces) {
  struct Case {
    const char* name;
    std::string script;
    ChildOptions options;
    int exitCode;
    std::string out;
    std::string err;
  };
  ChildOptions withEnv;
  withEnv.env = {"QUIBBO_CHILD_A=one", "HOME=/nowhere"};
  ChildOptions withInput;
  withInput.input = "line 1\nline 2\n";
  // The PATH row falls back to "" because a std::string cannot be made from the null that getenv
  // returns for an unset variable. In the last row cat ends only if its input is closed, so an
  // input left open would show up as a timeout.
  const std::vector<Case> cases = {
      {"argument", "printf '%s' \"$1\"", {}, 0, "first arg", ""},
      {"exit code and both streams", "echo out; echo err >&2; exit 3", {}, 3, "out\n", "err\n"},
      {"added and replaced variables", "printf '%s %s' \"$QUIBBO_CHILD_A\" \"$HOME\"", withEnv, 0, "one /nowhere", ""},
      {"inherited variable", "printf '%s' \"$PATH\"", {}, 0, std::getenv("PATH") ? std::getenv("PATH") : "", ""},
      {"standard input", "cat", withInput, 0, "line 1\nline 2\n", ""},
      {"no input is an empty one", "cat; echo done", {}, 0, "done\n", ""},
  };
  for (const auto& c : cases) {
    ChildResult r = Shell(c.script, c.options);
    EXPECT_FALSE(r.timedOut) << c.name;
    EXPECT_EQ(r.exitCode, c.exitCode) << c.name;
    EXPECT_EQ(r.out, c.out) << c.name;
    EXPECT_EQ(r.err, c.err) << c.name;
  }
}

TEST(ChildProcess, MissingProgramExitsWith127) {
  // No shell takes part here; the helper itself reports 127, the shells' number for a command not
  // found.
  ChildResult r = RunChild("/nonexistent/quibbo-program", {});
  EXPECT_EQ(r.exitCode, 127);
  EXPECT_FALSE(r.timedOut);
}

TEST(ChildProcess, HangingChildIsKilledAtTheBound) {
  ChildResult r = RunChild("/bin/sleep", {"60"}, {}, std::chrono::milliseconds(100));
  EXPECT_TRUE(r.timedOut);
  // A killed child has no exit code of its own, and -1 lies outside the range 0 to 255 of real
  // ones.
  EXPECT_EQ(r.exitCode, -1);
}

TEST(ChildProcess, StopAsksWithSigterm) {
  ChildProcess child;
  ASSERT_TRUE(child.Start("/bin/sleep", {"60"})) << child.Error();
  std::optional<int> status = child.Stop(std::chrono::seconds(20));
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(WIFSIGNALED(*status));
  // The status is the raw one from wait, hence the macros. sleep does not handle SIGTERM and dies
  // of it, so this signal shows that the request was enough and no SIGKILL was needed.
  EXPECT_EQ(WTERMSIG(*status), SIGTERM);
  EXPECT_FALSE(child.Running());
}

TEST(ChildProcess, OutputMergesStreamsIntoOneFileByDefault) {
  ChildProcess child;
  ASSERT_TRUE(child.Start("/bin/sh", {"-c", "echo a; echo b >&2; echo c"})) << child.Error();
  EXPECT_EQ(testing::ExitCode(child.Wait(std::chrono::seconds(60))), 0);
  // "b" goes to standard error between two lines of standard output; the order holds only if both
  // streams write on in the same file.
  EXPECT_EQ(child.Output(), "a\nb\nc\n");
}

TEST(ChildProcess, DestructionKillsARunningChild) {
  pid_t pid = -1;
  {
    ChildProcess child;
    ASSERT_TRUE(child.Start("/bin/sleep", {"60"})) << child.Error();
    pid = child.Pid();
    ASSERT_GT(pid, 0);
    // Signal 0 sends nothing and only tests whether the process id exists. A dead child that
    // nobody waited for would still answer 0, so ESRCH after the block proves the reaping too.
    EXPECT_EQ(::kill(pid, 0), 0);
  }
  // Killed and reaped: the process id is gone.
  EXPECT_EQ(::kill(pid, 0), -1);
  EXPECT_EQ(errno, ESRCH);
}

}  // namespace
}  // namespace quibbo
