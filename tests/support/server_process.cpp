/*
 * Starts the server as a child process, finds its port by polling the log for the listening line,
 * and later stops or kills it. The process id is the shared state: it is positive from a
 * successful fork until the child has been reaped, and Running() rests on it. The port and the
 * folders outlast a stop, which lets Restart bring the server back at the same address with the
 * same data.
 */
#include "support/server_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

namespace quibbo::testing {
namespace {

#ifdef QUIBBO_SERVER_BIN
const char* kServerBin = QUIBBO_SERVER_BIN;
#else
const char* kServerBin = "quibbo-server";
#endif

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace

ServerProcess::ServerProcess(std::vector<std::string> extraArgs, std::string dataDir)
    : extraArgs_(std::move(extraArgs)) {
  // Made even when a data folder is given, because the log file lives here.
  ownDir_ = std::make_unique<TempDir>();
  dataDir_ = dataDir.empty() ? ownDir_->File("data") : std::move(dataDir);
  logPath_ = ownDir_->File("server.log");
}

ServerProcess::~ServerProcess() {
  if (Running()) Stop();
}

::testing::AssertionResult ServerProcess::Start() {
  if (Running()) return ::testing::AssertionFailure() << "server already running";
  // The port is 0 on the first start, so the system picks one; later starts ask for the port found
  // then.
  std::vector<std::string> args = {kServerBin, "--listen", "127.0.0.1:" + std::to_string(port_),
                                   "--data-dir", dataDir_};
  args.insert(args.end(), extraArgs_.begin(), extraArgs_.end());
  // The argument array is built before the fork because allocating memory in the child is not
  // async-signal-safe.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  // The log is appended to across runs, so the search begins at its present size; otherwise a
  // restart would match the previous run's listening line.
  std::size_t logStart = ReadAll(logPath_).size();
  int logFd = ::open(logPath_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (logFd < 0) return ::testing::AssertionFailure() << "cannot open " << logPath_;
  pid_t parent = ::getpid();
  pid_t pid = ::fork();
  if (pid == 0) {
    // Only async-signal-safe calls between fork and exec.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent died before prctl took effect, no death signal would come; a changed parent id
    // reveals that, and the child quits.
    if (::getppid() != parent) ::_exit(127);
    ::dup2(logFd, 1);
    ::dup2(logFd, 2);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(logFd);
  if (pid < 0) return ::testing::AssertionFailure() << "fork failed";
  pid_ = pid;

  static const std::regex listening(R"(listening on 127\.0\.0\.1:(\d+))");
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < deadline) {
    std::string out = ReadAll(logPath_).substr(logStart);
    std::smatch m;
    if (std::regex_search(out, m, listening)) {
      port_ = static_cast<unsigned short>(std::stoi(m[1].str()));
      return ::testing::AssertionSuccess();
    }
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      // The child has been reaped, so its id must be forgotten; the system may give it to another
      // process.
      pid_ = -1;
      return ::testing::AssertionFailure() << "quibbo-server exited early (status " << status << "):\n" << out;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  Kill();
  return ::testing::AssertionFailure() << "quibbo-server did not listen within 30 s:\n" << Output();
}

int ServerProcess::WaitForExit(int seconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return status;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // On a timeout pid_ is left set, so that the caller can still kill the child.
  return -1;
}

int ServerProcess::Stop() {
  if (!Running()) return -1;
  ::kill(pid_, SIGTERM);
  int status = WaitForExit(20);
  if (status == -1) {
    ADD_FAILURE() << "quibbo-server ignored SIGTERM for 20 s; killing it";
    Kill();
  }
  // This is the raw wait status, so exit code 1 appears as 256. It is -1 when SIGKILL was needed,
  // since the status reaped by Kill is not passed on.
  return status;
}

void ServerProcess::Kill() {
  if (!Running()) return;
  ::kill(pid_, SIGKILL);
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
}

::testing::AssertionResult ServerProcess::Restart() {
  if (Running()) Stop();
  return Start();
}

std::string ServerProcess::Output() const { return ReadAll(logPath_); }

}  // namespace quibbo::testing
