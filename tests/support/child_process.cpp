/*
 * Runs another program as a child process, with its standard streams tied to files, and collects
 * its exit status and output. Start opens the files, forks and records the pid; Wait, Stop and
 * Kill reap the child and set the pid back to -1, which allows another Start. Output is read back
 * from the files by path, so it can be fetched while the child runs or after it has ended. Streams
 * without a path from the caller go to a temporary folder that lives as long as the object.
 * RunChild wraps the whole course for a program that should finish within a limit.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace quibbo::testing {
namespace {

// An empty path, as before the first Start, and a file that cannot be opened both give empty text.
std::string ReadAll(const std::string& path) {
  if (path.empty()) return "";
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// This process's environment with `extra` added; an entry of `extra` replaces one of the same name.
std::vector<std::string> MergedEnvironment(const std::vector<std::string>& extra) {
  // An entry without '=' counts as a name in full, since find returns npos and substr then takes
  // everything.
  auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
  std::vector<std::string> merged;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string entry = *e;
    bool replaced = false;
    for (const auto& x : extra) replaced = replaced || nameOf(x) == nameOf(entry);
    if (!replaced) merged.push_back(std::move(entry));
  }
  merged.insert(merged.end(), extra.begin(), extra.end());
  return merged;
}

// The pointers lead into the given strings, so that vector must stay alive and unchanged until
// execve. The null at the end is how execve finds the end of the list.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (auto& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

}  // namespace

ChildProcess::~ChildProcess() {
  // The child is ended before its folder is removed, so it cannot write there any more. The
  // error_code overload keeps remove_all from reporting a failure by throwing out of a destructor.
  Kill();
  if (!ownDir_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(ownDir_, ignored);
  }
}

bool ChildProcess::Start(const std::string& path, const std::vector<std::string>& args, ChildOptions options) {
  if (Running()) {
    error_ = "already running";
    return false;
  }
  error_.clear();
  // A folder is needed when any stream lacks a path of its own: output, input text, or a separate
  // error file. Once made it is used again by later starts.
  bool needOwnDir = options.outputPath.empty() || !options.input.empty() ||
                    (options.separateError && options.errorPath.empty());
  if (needOwnDir && ownDir_.empty()) {
    // mkdtemp writes the final name over the X characters, so afterwards pattern holds the real
    // path.
    std::string pattern = (std::filesystem::temp_directory_path() / "quibbo-child-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      error_ = "cannot make a folder: " + std::string(std::strerror(errno));
      return false;
    }
    ownDir_ = pattern;
  }
  outputPath_ = options.outputPath.empty() ? ownDir_ + "/output" : options.outputPath;
  if (!options.errorPath.empty()) {
    errorPath_ = options.errorPath;
  } else {
    errorPath_ = options.separateError ? ownDir_ + "/error" : outputPath_;
  }
  std::string inputPath = "/dev/null";
  if (!options.input.empty()) {
    inputPath = ownDir_ + "/input";
    // Input goes through a file, not a pipe, so nobody has to feed the child while it runs and
    // large input cannot block either side.
    std::ofstream(inputPath, std::ios::binary | std::ios::trunc) << options.input;
  }

  // Close-on-exec keeps these descriptors out of the new program; the copies dup2 makes on 0, 1
  // and 2 do not inherit the flag and stay open.
  int outFlags = O_WRONLY | O_CREAT | O_CLOEXEC | (options.appendOutput ? O_APPEND : O_TRUNC);
  int inFd = ::open(inputPath.c_str(), O_RDONLY | O_CLOEXEC);
  int outFd = ::open(outputPath_.c_str(), outFlags, 0644);
  // When both streams go to one file they share a descriptor and so one write position. Two
  // separate opens would overwrite each other's text.
  int errFd = errorPath_ == outputPath_ ? outFd : ::open(errorPath_.c_str(), outFlags, 0644);
  auto closeAll = [&] {
    if (inFd >= 0) ::close(inFd);
    if (outFd >= 0) ::close(outFd);
    if (errFd >= 0 && errFd != outFd) ::close(errFd);
  };
  if (inFd < 0 || outFd < 0 || errFd < 0) {
    error_ = "cannot open the child's files: " + std::string(std::strerror(errno));
    closeAll();
    return false;
  }

  // Everything the child needs is made before fork: after it, only async-signal-safe calls.
  std::vector<std::string> argvStore{path};
  argvStore.insert(argvStore.end(), args.begin(), args.end());
  std::vector<std::string> envStore = MergedEnvironment(options.env);
  std::vector<char*> argv = Pointers(argvStore);
  std::vector<char*> envp = Pointers(envStore);
  pid_t parent = ::getpid();
  pid_t pid = ::fork();
  if (pid == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The death signal covers only a parent that dies after prctl. If it died between fork and
    // prctl, the parent id has already changed, and the child leaves by itself.
    if (::getppid() != parent) ::_exit(127);
    // A thread of ours may block signals (a server's signal set); the program must see SIGTERM.
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::dup2(inFd, 0);
    ::dup2(outFd, 1);
    ::dup2(errFd, 2);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  // Closing the files may change errno, so fork's value is kept first.
  int forkErrno = errno;
  closeAll();
  if (pid < 0) {
    error_ = "fork failed: " + std::string(std::strerror(forkErrno));
    return false;
  }
  pid_ = pid;
  return true;
}

// Gives the raw wait status, which ExitCode decodes. Nothing comes back when no child runs or the
// limit passes; after the limit the child is still running and can be waited for again. Even a
// limit of 0 checks once.
std::optional<int> ChildProcess::Wait(std::chrono::milliseconds limit) {
  if (!Running()) return std::nullopt;
  auto deadline = std::chrono::steady_clock::now() + limit;
  while (true) {
    int status = 0;
    pid_t done = ::waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      pid_ = -1;
      return status;
    }
    if (done < 0 && errno != EINTR) {
      pid_ = -1;  // reaped by someone else: nothing left to wait for
      return std::nullopt;
    }
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

void ChildProcess::Signal(int signal) const {
  if (Running()) ::kill(pid_, signal);
}

// A status means the child ended within the grace time. If it had to be killed the result is
// empty, so the caller can tell the two apart.
std::optional<int> ChildProcess::Stop(std::chrono::milliseconds grace) {
  if (!Running()) return std::nullopt;
  Signal(SIGTERM);
  if (auto status = Wait(grace)) return status;
  Kill();
  return std::nullopt;
}

std::optional<int> ChildProcess::Kill() {
  if (!Running()) return std::nullopt;
  ::kill(pid_, SIGKILL);
  int status = 0;
  pid_t done;
  // SIGKILL cannot be caught or ignored, so this wait has no limit. It is repeated when a signal
  // interrupts it, otherwise the child would stay behind as a zombie.
  do {
    done = ::waitpid(pid_, &status, 0);
  } while (done < 0 && errno == EINTR);
  pid_ = -1;
  if (done < 0) return std::nullopt;
  return status;
}

std::string ChildProcess::Output() const { return ReadAll(outputPath_); }

std::string ChildProcess::ErrorOutput() const { return ReadAll(errorPath_); }

int ExitCode(std::optional<int> status) {
  // A child ended by a signal has no exit code and gives -1, as does an empty status.
  return status && WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
}

ChildResult RunChild(const std::string& path, const std::vector<std::string>& args, ChildOptions options,
                     std::chrono::milliseconds limit) {
  // This overrides the caller's choice, because the result holds the two streams apart.
  options.separateError = true;
  ChildResult result;
  ChildProcess child;
  if (!child.Start(path, args, std::move(options))) return result;
  std::optional<int> status = child.Wait(limit);
  if (!status) {
    result.timedOut = true;
    child.Kill();
  }
  // After a timeout the status is still empty, so the exit code is -1, but whatever the child
  // wrote until then is returned. It must be read before child goes out of scope and its folder
  // with it.
  result.exitCode = ExitCode(status);
  result.out = child.Output();
  result.err = child.ErrorOutput();
  return result;
}

}  // namespace quibbo::testing
