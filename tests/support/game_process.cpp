#include "support/game_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

#include "base/file_util.h"

namespace quibbo::testing {
namespace {

#ifdef QUIBBO_BIN
const char* kGameBin = QUIBBO_BIN;
#else
const char* kGameBin = "quibbo";
#endif

// Polls `pid` for up to `limit`; its status, or -1 when it is still running.
int PollExit(pid_t pid, std::chrono::milliseconds limit) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  do {
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid) return status;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  } while (std::chrono::steady_clock::now() < deadline);
  return -1;
}

}  // namespace

GameProcess::GameProcess(std::vector<std::string> args)
    : args_(std::move(args)), logPath_(dir_.File("game.log")) {}

GameProcess::~GameProcess() {
  if (!Running()) return;
  ::kill(pid_, SIGKILL);
  int status = 0;
  ::waitpid(pid_, &status, 0);
}

::testing::AssertionResult GameProcess::Start() {
  if (Running()) return ::testing::AssertionFailure() << "game already running";
  std::vector<std::string> args = {kGameBin};
  args.insert(args.end(), args_.begin(), args_.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int logFd = ::open(logPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (logFd < 0) return ::testing::AssertionFailure() << "cannot open " << logPath_;
  pid_t parent = ::getpid();
  pid_t pid = ::fork();
  if (pid == 0) {
    // Only async-signal-safe calls between fork and exec.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(127);
    ::dup2(logFd, 1);
    ::dup2(logFd, 2);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(logFd);
  if (pid < 0) return ::testing::AssertionFailure() << "fork failed";
  pid_ = pid;
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult GameProcess::WaitForOutput(const std::vector<std::string>& lines,
                                                      std::chrono::seconds limit, std::size_t from) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  auto allThere = [&](const std::string& out) {
    return std::all_of(lines.begin(), lines.end(),
                       [&](const auto& l) { return out.find(l, from) != std::string::npos; });
  };
  while (std::chrono::steady_clock::now() < deadline) {
    if (allThere(Output())) return ::testing::AssertionSuccess();
    if (!Running()) break;
    if (int status = PollExit(pid_, std::chrono::milliseconds(20)); status != -1) {
      pid_ = -1;
      if (allThere(Output())) return ::testing::AssertionSuccess();
      return ::testing::AssertionFailure() << "quibbo exited (status " << status << ") first:\n" << Output();
    }
  }
  std::string missing;
  std::string out = Output();
  for (const auto& l : lines) {
    if (out.find(l, from) == std::string::npos) missing += "\n  " + l;
  }
  return ::testing::AssertionFailure() << "not in quibbo's output:" << missing << "\n--- output:\n" << out;
}

int GameProcess::WaitForExit(std::chrono::seconds limit) {
  if (!Running()) return -1;
  int status = PollExit(pid_, limit);
  if (status != -1) pid_ = -1;
  return status;
}

int GameProcess::Stop() {
  if (!Running()) return -1;
  ::kill(pid_, SIGTERM);
  int status = PollExit(pid_, std::chrono::seconds(20));
  if (status == -1) {
    ADD_FAILURE() << "quibbo ignored SIGTERM for 20 s; killing it";
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, &status, 0);
  }
  pid_ = -1;
  return status;
}

std::string GameProcess::Output() const {
  return base::ReadFile(logPath_).value_or("");
}

}  // namespace quibbo::testing
