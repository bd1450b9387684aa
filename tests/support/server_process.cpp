/*
 * Starts the server binary as a child process and learns from its log when it listens and on which
 * port. All runs of one object append to the same log, so a start searches only the text added
 * since it began, while Output returns the whole. The port found by the first start is passed to
 * later ones, which keeps the address across a restart.
 */
#include "support/server_process.h"

#include <signal.h>

#include <chrono>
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
  // Made even when the caller names a data folder, because the log lives here.
  ownDir_ = std::make_unique<TempDir>();
  dataDir_ = dataDir.empty() ? ownDir_->File("data") : std::move(dataDir);
  logPath_ = ownDir_->File("server.log");
}

ServerProcess::~ServerProcess() {
  if (Running()) Stop();
}

::testing::AssertionResult ServerProcess::Start() {
  if (Running()) return ::testing::AssertionFailure() << "server already running";
  // On the first start port_ is 0, which lets the system choose a free port.
  std::vector<std::string> args = {"--listen", "127.0.0.1:" + std::to_string(port_), "--data-dir", dataDir_};
  args.insert(args.end(), extraArgs_.begin(), extraArgs_.end());
  // Without this offset a restart would match the previous run's "listening on" line and report
  // success too early.
  std::size_t logStart = ReadAll(logPath_).size();
  ChildOptions options;
  options.outputPath = logPath_;
  options.appendOutput = true;
  if (!child_.Start(kServerBin, args, options)) {
    return ::testing::AssertionFailure() << "cannot start quibbo-server: " << child_.Error();
  }

  static const std::regex listening(R"(listening on 127\.0\.0\.1:(\d+))");
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < deadline) {
    std::string out = ReadAll(logPath_).substr(logStart);
    std::smatch m;
    if (std::regex_search(out, m, listening)) {
      port_ = static_cast<unsigned short>(std::stoi(m[1].str()));
      return ::testing::AssertionSuccess();
    }
    // A zero wait only polls, so an early exit is reported with its log instead of using up the 30
    // s.
    if (auto status = child_.Wait(std::chrono::milliseconds(0))) {
      return ::testing::AssertionFailure() << "quibbo-server exited early (status " << *status << "):\n" << out;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  Kill();
  return ::testing::AssertionFailure() << "quibbo-server did not listen within 30 s:\n" << Output();
}

// A wait that ends without a status gives -1, which Stop takes as its cue to kill.
int ServerProcess::WaitForExit(int seconds) { return child_.Wait(std::chrono::seconds(seconds)).value_or(-1); }

int ServerProcess::Stop() {
  if (!Running()) return -1;
  child_.Signal(SIGTERM);
  int status = WaitForExit(20);
  if (status == -1) {
    ADD_FAILURE() << "quibbo-server ignored SIGTERM for 20 s; killing it";
    Kill();
  }
  return status;
}

void ServerProcess::Kill() { child_.Kill(); }

::testing::AssertionResult ServerProcess::Restart() {
  if (Running()) Stop();
  return Start();
}

std::string ServerProcess::Output() const { return ReadAll(logPath_); }

}  // namespace quibbo::testing
