/*
 * Launches the game binary through a ChildProcess and judges it by polling its log and its waitpid
 * status. Start comes first; the waits and Stop then act on that child. Whichever wait sees the
 * child end also reaps it, so WaitForOutput leaves the status in exitStatus_ for a later
 * WaitForExit.
 */
#include "support/game_process.h"

#include <signal.h>

#include <algorithm>

namespace quibbo::testing {
namespace {

#ifdef QUIBBO_BIN
const char* kGameBin = QUIBBO_BIN;
#else
// ChildProcess does not search PATH, so this fallback is taken relative to the working directory.
const char* kGameBin = "quibbo";
#endif

}  // namespace

GameProcess::GameProcess(std::vector<std::string> args) : args_(std::move(args)), logPath_(dir_.File("game.log")) {}

// Members go in reverse order, so child_ is destroyed before dir_, the folder its log is in.
GameProcess::~GameProcess() = default;

::testing::AssertionResult GameProcess::Start() {
  if (Running()) return ::testing::AssertionFailure() << "game already running";
  ChildOptions options;
  options.outputPath = logPath_;
  if (!child_.Start(kGameBin, args_, options)) {
    return ::testing::AssertionFailure() << "cannot start quibbo: " << child_.Error();
  }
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
    // This wait doubles as the 20 ms pause between looks at the log.
    if (auto status = child_.Wait(std::chrono::milliseconds(20))) {
      exitStatus_ = *status;
      // Lines written between the last look and the exit still count.
      if (allThere(Output())) return ::testing::AssertionSuccess();
      return ::testing::AssertionFailure() << "quibbo exited (status " << *status << ") first:\n" << Output();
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
  if (!Running()) return exitStatus_;
  if (auto status = child_.Wait(limit)) exitStatus_ = *status;
  return exitStatus_;
}

int GameProcess::Stop() {
  if (!Running()) return -1;
  child_.Signal(SIGTERM);
  std::optional<int> status = child_.Wait(std::chrono::seconds(20));
  if (!status) {
    ADD_FAILURE() << "quibbo ignored SIGTERM for 20 s; killing it";
    status = child_.Kill();
  }
  // A raw waitpid status, not an exit code: a game that ends with exit(1) gives 256 here, which
  // ExitCode() turns into 1.
  return status.value_or(-1);
}

std::string GameProcess::Output() const { return child_.Output(); }

}  // namespace quibbo::testing
