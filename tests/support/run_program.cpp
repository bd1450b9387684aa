#include "support/run_program.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

#include "base/file_util.h"
#include "support/temp_dir.h"

extern char** environ;

namespace quibbo::testing {

namespace {
constexpr int kPollMs = 2;
constexpr int kMaxWaitMs = 60000;
}  // namespace

ProgramResult RunProgram(const std::string& path, const std::vector<std::string>& args,
                         const std::string& input) {
  TempDir dir;
  const std::string inPath = dir.File("stdin");
  const std::string outPath = dir.File("stdout");
  const std::string errPath = dir.File("stderr");
  std::ofstream(inPath, std::ios::binary) << input;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

  std::vector<std::string> argvStore{path};
  argvStore.insert(argvStore.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& arg : argvStore) argv.push_back(arg.data());
  argv.push_back(nullptr);

  ProgramResult result;
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return result;
  // A program that hangs is killed after a generous bound, so the test ends.
  int status = 0;
  pid_t done = 0;
  for (int waited = 0; waited < kMaxWaitMs && done == 0; waited += kPollMs) {
    done = waitpid(pid, &status, WNOHANG);
    if (done == 0) usleep(kPollMs * 1000);
    if (done < 0 && errno == EINTR) done = 0;
  }
  if (done == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  if (done > 0 && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  result.out = base::ReadFile(outPath).value_or("");
  result.err = base::ReadFile(errPath).value_or("");
  return result;
}

}  // namespace quibbo::testing
