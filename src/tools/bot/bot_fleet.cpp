/*
 * Starts one child process per bot, reads its output through a pipe, and turns what it prints and
 * how it exits into log files, status lines and one exit code. Run repeats four steps in order:
 * act on a stop request, launch the next bot if due, read output, report the bots that ended. The
 * end of its output, or a failed launch, marks a bot ended, and Reap then reports it once. The
 * signal handler shares a single flag with this loop.
 */
#include "tools/bot/bot_fleet.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "tools/bot/bot_names.h"

namespace quibbo::bot {
namespace {

using Clock = std::chrono::steady_clock;

// A bot that is not in a room after this long does not hold up the next one.
constexpr auto kStaggerLimit = std::chrono::seconds(30);
// Bots still running this long after they were told to stop are killed.
constexpr auto kStopGrace = std::chrono::seconds(15);
// 128 plus SIGINT's number 2, the shell's convention; a stop by SIGTERM returns it too.
constexpr int kStoppedExit = 130;

// Never cleared, so once it is set Run calls Stop on every pass, which is what lets Stop notice
// that the grace time is over.
volatile std::sig_atomic_t stopRequested = 0;

void OnStopSignal(int) { stopRequested = 1; }

// pid stays -1 until a fork succeeds; fd is -1 before that and again once the output has closed.
struct Bot {
  int index = 0;
  std::string name;
  pid_t pid = -1;
  int fd = -1;
  std::ofstream log;
  // Output after the last newline, kept until the rest of its line arrives.
  std::string partial;
  std::string logPath;
  bool started = false;
  bool inRoom = false;
  bool ended = false;
  bool reported = false;
  // The raw wait status, to be read with WIFEXITED and its kin, not an exit code.
  int status = 0;
  std::string failure;
};

// What the fleet's options mean for one bot process; only bot 1 takes pictures.
std::vector<std::string> PlayerArgs(const BotOptions& o, const std::string& program, const Bot& bot) {
  // --count and --log-dir are left out, as launching and log writing stay with the fleet. The seed
  // goes out unchanged; RunPlayer mixes the bot's number into it.
  const std::pair<const char*, std::string> options[] = {
      {"--player", std::to_string(bot.index)},
      {"--name", bot.name},
      {"--server", o.server},
      {"--app-id", o.appId},
      {"--accuracy", std::to_string(o.accuracy)},
      {"--seed", std::to_string(o.seed)},
      {"--matches", std::to_string(o.matches)},
      {"--data-dir", o.dataDir},
      {"--fps", std::to_string(o.fps)},
      {"--chat", std::to_string(o.chatChance)},
      {"--draw-share", std::to_string(o.drawShare)},
      {"--stuck-seconds", std::to_string(o.stuckSeconds)},
      {"--turn-log-dir", o.turnLogDir},
      {"--screenshot-dir", bot.index == 1 ? o.screenshotDir : ""},
  };
  std::vector<std::string> args = {program};
  for (const auto& [name, value] : options) {
    args.push_back(name);
    args.push_back(value);
  }
  return args;
}

void Print(const Bot& bot, const std::string& what) {
  std::printf("%s (bot%d): %s\n", bot.name.c_str(), bot.index, what.c_str());
  std::fflush(stdout);
}

// False means that no process was made. A program that cannot be executed still returns true and
// shows up later as exit 127.
bool Launch(const BotOptions& o, const std::string& program, Bot& bot) {
  std::vector<std::string> args = PlayerArgs(o, program, bot);
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  pid_t parent = getpid();
  pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return false;
  }
  if (pid == 0) {
    // A bot never outlives its fleet.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // If the fleet died between fork and prctl, the death signal would never come, so a changed
    // parent ends the child here.
    if (getppid() != parent) _exit(127);
    // The copies made by dup2 lose the close-on-exec flag, so just these two survive execv.
    dup2(fds[1], STDOUT_FILENO);
    dup2(fds[1], STDERR_FILENO);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  // With its own write end still open, the fleet would never see the end of the output when the
  // bot exits.
  close(fds[1]);
  // ReadOutput reads until nothing is left; a blocking read there would hold up all the other
  // bots.
  fcntl(fds[0], F_SETFL, O_NONBLOCK);
  bot.pid = pid;
  bot.fd = fds[0];
  return true;
}

void OnLine(Bot& bot, const std::string& line) {
  bot.log << line << '\n';
  if (!bot.inRoom && line.find("bot: in a room") != std::string::npos) {
    bot.inRoom = true;
    Print(bot, "in a room");
  } else if (auto at = line.find("bot: at the result"); at != std::string::npos) {
    // Skips the five characters of "bot: ", so the printed line starts with "at the result".
    Print(bot, line.substr(at + 5));
  } else if (auto failed = line.find("bot failed: "); failed != std::string::npos) {
    bot.failure = line.substr(failed + 12);
  }
}

void ReadOutput(Bot& bot) {
  char buffer[4096];
  for (;;) {
    ssize_t n = read(bot.fd, buffer, sizeof buffer);
    if (n > 0) {
      bot.partial.append(buffer, static_cast<std::size_t>(n));
      // A read can end in mid-line: "ab\ncd" hands "ab" to OnLine and leaves "cd" for the next
      // read to complete.
      for (std::size_t end; (end = bot.partial.find('\n')) != std::string::npos;) {
        OnLine(bot, bot.partial.substr(0, end));
        bot.partial.erase(0, end + 1);
      }
      continue;
    }
    bot.log.flush();
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
    // The bot closed its output: it has ended.
    close(bot.fd);
    bot.fd = -1;
    // A last line without a newline may hold the reason for a failure, so it is handled too.
    if (!bot.partial.empty()) OnLine(bot, bot.partial);
    waitpid(bot.pid, &bot.status, 0);
    bot.ended = true;
    return;
  }
}

class Fleet {
 public:
  Fleet(const BotOptions& options, std::string program) : o_(options), program_(std::move(program)) {
    std::vector<std::string> names = BotNames(o_.seed, o_.count);
    bots_.resize(names.size());
    for (std::size_t i = 0; i < bots_.size(); ++i) {
      bots_[i].index = static_cast<int>(i) + 1;
      bots_[i].name = names[i];
      bots_[i].logPath = BotLogFile(o_, bots_[i].index);
    }
  }

  int Run() {
    while (!AllEnded()) {
      if (stopRequested) Stop();
      LaunchWhenDue();
      Poll();
      Reap();
    }
    std::printf("quibbo-bot: %d bots, %d failed%s\n", o_.count, failed_, stopping_ ? " (stopped)" : "");
    if (stopping_) return kStoppedExit;
    return failed_ > 0 ? 1 : 0;
  }

 private:
  // Every started bot must be reported, not just ended, so that no result line is lost. After a
  // stop, bots not launched yet no longer count.
  bool AllEnded() const {
    for (const Bot& b : bots_) {
      if (b.started && !b.reported) return false;
    }
    return stopping_ || launched_ == bots_.size();
  }

  // The next bot starts once the one before it is in a room (so they meet), has ended, or took too long.
  void LaunchWhenDue() {
    if (stopping_ || launched_ >= bots_.size()) return;
    const Bot* previous = launched_ ? &bots_[launched_ - 1] : nullptr;
    if (previous && !previous->inRoom && !previous->ended && Clock::now() - launchedAt_ < kStaggerLimit) return;
    // Counted before the launch is tried, so a bot that cannot start is not tried again and the
    // next one gets its turn.
    Bot& bot = bots_[launched_++];
    launchedAt_ = Clock::now();
    bot.started = true;
    bot.log.open(bot.logPath, std::ios::app);
    if (!Launch(o_, program_, bot)) {
      bot.ended = true;
      // The wait status of an exit with code 127, so Reap handles a failed launch like a failed
      // exec.
      bot.status = 127 << 8;
      bot.failure = "could not start " + program_;
    }
  }

  void Stop() {
    if (!stopping_) {
      stopping_ = true;
      stopAt_ = Clock::now();
      Signal(SIGTERM);
    } else if (Clock::now() - stopAt_ > kStopGrace) {
      Signal(SIGKILL);
    }
  }

  void Signal(int signal) {
    for (Bot& b : bots_) {
      // A pid of -1 would make kill signal every process it may reach. An ended bot was already
      // waited for, so its pid may belong to another process.
      if (b.pid > 0 && !b.ended) kill(b.pid, signal);
    }
  }

  void Poll() {
    std::vector<pollfd> fds;
    std::vector<Bot*> polled;
    for (Bot& b : bots_) {
      if (b.fd < 0) continue;
      fds.push_back({b.fd, POLLIN, 0});
      polled.push_back(&b);
    }
    if (fds.empty()) {
      // Nothing to poll, so sleep as long as a poll would wait instead of spinning.
      usleep(200 * 1000);
      return;
    }
    // The timeout brings the loop back to the stop flag and the stagger limit even when the bots
    // are silent.
    if (poll(fds.data(), fds.size(), 200) <= 0) return;
    for (std::size_t i = 0; i < fds.size(); ++i) {
      // Any event counts, not just POLLIN: a closed pipe may report only POLLHUP, and its end must
      // still be read.
      if (fds[i].revents) ReadOutput(*polled[i]);
    }
  }

  void Reap() {
    for (Bot& b : bots_) {
      if (!b.ended || b.reported) continue;
      b.reported = true;
      bool ok = WIFEXITED(b.status) && WEXITSTATUS(b.status) == 0;
      if (ok) {
        Print(b, "done");
        continue;
      }
      std::string how = WIFEXITED(b.status) ? "exit " + std::to_string(WEXITSTATUS(b.status))
                                            : "signal " + std::to_string(WTERMSIG(b.status));
      // Once stopping, a bad exit is put down to the stop and not counted as a failure.
      if (stopping_) {
        Print(b, "stopped (" + how + ")");
        continue;
      }
      ++failed_;
      Print(b, "failed (" + how + "): " + (b.failure.empty() ? "see " + b.logPath : b.failure));
    }
  }

  const BotOptions& o_;
  std::string program_;
  std::vector<Bot> bots_;
  std::size_t launched_ = 0;
  Clock::time_point launchedAt_{}, stopAt_{};
  bool stopping_ = false;
  int failed_ = 0;
};

}  // namespace

int RunFleet(const BotOptions& o, const std::string& program) {
  std::error_code ignored;
  // Made before any launch, since opening a log file does not create its folder.
  for (const std::string& dir : {o.dataDir, o.logDir, o.turnLogDir, o.screenshotDir}) {
    if (!dir.empty()) std::filesystem::create_directories(dir, ignored);
  }
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);
  return Fleet(o, program).Run();
}

}  // namespace quibbo::bot
