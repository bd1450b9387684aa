// Runs a program as a child process for tests and benchmarks: arguments, extra
// environment, standard input from a string, standard output and error into
// files (never a pipe, so a chatty child cannot block on it), waits with a
// bound, and kills the child when the object goes with it still running. The
// child also dies with this process. No GoogleTest, no game code: benchmarks
// use it too. Use from one thread.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace quibbo::testing {

struct ChildOptions {
  std::vector<std::string> env;  // NAME=VALUE, added to this process's environment or replacing a name in it
  std::string input;             // the child's standard input
  // Where standard output goes; empty: a file in a folder of the helper's own, removed with it.
  std::string outputPath;
  // Standard error; empty: the same file as standard output, unless `separateError`.
  std::string errorPath;
  bool separateError = false;  // standard error to a file of its own (errorPath, or one of the helper's)
  bool appendOutput = false;  // add to the files rather than truncate them
};

class ChildProcess {
 public:
  ChildProcess() = default;
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Starts `path` (a path, not looked up in PATH) with `args` after argv[0]. False, with the
  // reason in Error(), when it cannot; a program that exists but fails to execute exits with 127.
  bool Start(const std::string& path, const std::vector<std::string>& args, ChildOptions options = {});
  // Waits up to `limit` for the child to end; its status as waitpid tells it, nullopt while it
  // runs on (or when none was started).
  std::optional<int> Wait(std::chrono::milliseconds limit);
  void Signal(int signal) const;
  // SIGTERM, up to `grace` for the child to end, then SIGKILL. The status as waitpid tells it,
  // nullopt when it had to be killed or none was running.
  std::optional<int> Stop(std::chrono::milliseconds grace);
  // SIGKILL at once and reap; the status, nullopt when none was running.
  std::optional<int> Kill();

  bool Running() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }
  const std::string& Error() const { return error_; }
  const std::string& OutputPath() const { return outputPath_; }
  std::string Output() const;       // everything in the output file so far
  std::string ErrorOutput() const;  // the error file; the output when both go to one file

 private:
  pid_t pid_ = -1;
  std::string error_;
  std::string ownDir_;
  std::string outputPath_;
  std::string errorPath_;
};

// The exit code of a status from ChildProcess, or -1 when the child did not exit normally.
int ExitCode(std::optional<int> status);

struct ChildResult {
  int exitCode = -1;  // -1 when it could not be started, was killed or did not exit normally
  bool timedOut = false;
  std::string out;
  std::string err;
};

// Runs `path` to its end, killing it after `limit`; output and error kept apart.
ChildResult RunChild(const std::string& path, const std::vector<std::string>& args, ChildOptions options = {},
                     std::chrono::milliseconds limit = std::chrono::seconds(60));

}  // namespace quibbo::testing
