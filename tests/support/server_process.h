// Runs the real quibbo-server binary for a test: on 127.0.0.1 with a port the
// server picks, a throwaway data folder (or a given one) and extra arguments.
// Waits for its "listening on" line, and stops it by SIGTERM (or SIGKILL on
// request). Output goes to a log file kept with the test's folder on failure.
// The child dies with the test process. Use from one thread.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/temp_dir.h"

namespace quibbo::testing {

class ServerProcess {
 public:
  // `dataDir` empty: a TempDir of the fixture's own. Do not pass --listen or --data-dir in `extraArgs`.
  explicit ServerProcess(std::vector<std::string> extraArgs = {}, std::string dataDir = "");
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  // Starts the server and waits (bounded) until it listens.
  ::testing::AssertionResult Start();
  // SIGTERM and a bounded wait (SIGKILL after it); returns the exit status as waitpid tells it.
  int Stop();
  // SIGKILL at once, as a crash or power loss would look to the storage.
  void Kill();
  // Starts again on the same port with the same folder and arguments.
  ::testing::AssertionResult Restart();

  bool Running() const { return child_.Running(); }
  // The running server's process id (for signals such as SIGHUP); -1 when stopped.
  pid_t Pid() const { return child_.Pid(); }
  unsigned short Port() const { return port_; }
  const std::string& DataDir() const { return dataDir_; }
  // Everything the server printed so far (all runs).
  std::string Output() const;

 private:
  int WaitForExit(int seconds);

  std::vector<std::string> extraArgs_;
  std::unique_ptr<TempDir> ownDir_;
  std::string dataDir_;
  std::string logPath_;
  ChildProcess child_;
  unsigned short port_ = 0;
};

}  // namespace quibbo::testing
