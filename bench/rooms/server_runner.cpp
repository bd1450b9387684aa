/*
 * Runs a server as a child process on a loopback port the kernel picks, learns that port from the
 * server's log and samples its usage from /proc. The port and the figures mean something only
 * after Start() has returned true. Data and log live in a temporary folder made by the
 * constructor, and the destructor stops the child before removing it.
 */
#include "server_runner.h"

#include <sched.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

namespace bench {
namespace {

// A file that cannot be opened gives an empty string, which the /proc readers below turn into 0.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace

// "3-4,7" -> cores 3, 4 and 7; false on anything else.
bool ParseCpus(const std::string& text, cpu_set_t& set) {
  CPU_ZERO(&set);
  std::stringstream in(text);
  std::string item;
  bool any = false;
  while (std::getline(in, item, ',')) {
    int first = 0, last = 0;
    char dash = 0;
    std::istringstream range(item);
    if (!(range >> first)) return false;
    last = first;
    // For a lone "3" no dash can be read, so the range stays 3 to 3; "3-" and "3x" are refused.
    if (range >> dash && (dash != '-' || !(range >> last))) return false;
    // The CPU_SETSIZE bound keeps the loop within the fixed-size set; higher core numbers are
    // ignored.
    for (int cpu = first; cpu <= last && cpu < CPU_SETSIZE; ++cpu) CPU_SET(cpu, &set);
    any = true;
  }
  return any;
}

ServerRunner::ServerRunner(std::string binary, std::vector<std::string> args, std::string cpus)
    : binary_(std::move(binary)), args_(std::move(args)), cpus_(std::move(cpus)) {
  // mkdtemp replaces the X characters in place, so `pattern` then holds the folder's name.
  char pattern[] = "/tmp/quibbo-bench-XXXXXX";
  dir_ = ::mkdtemp(pattern) ? pattern : "/tmp";
}

ServerRunner::~ServerRunner() {
  Stop();
  std::error_code ignored;
  if (dir_ != "/tmp") std::filesystem::remove_all(dir_, ignored);
}

bool ServerRunner::Start() {
  // Port 0 asks the kernel for a free port, so the real one has to be read from the log.
  std::vector<std::string> args = {"--listen", "127.0.0.1:0", "--data-dir", dir_ + "/data"};
  args.insert(args.end(), args_.begin(), args_.end());
  quibbo::testing::ChildOptions options;
  options.outputPath = dir_ + "/server.log";
  // The child inherits the affinity of this thread, from its first instruction
  // on: set it for the start, then put back this thread's own.
  cpu_set_t own, pinned;
  if (!cpus_.empty()) {
    if (!ParseCpus(cpus_, pinned) || ::sched_getaffinity(0, sizeof own, &own) != 0 ||
        ::sched_setaffinity(0, sizeof pinned, &pinned) != 0) {
      return false;
    }
  }
  bool started = child_.Start(binary_, args, options);
  // Restored even when the start failed; otherwise client threads created later would inherit the
  // server's cores.
  if (!cpus_.empty()) ::sched_setaffinity(0, sizeof own, &own);
  if (!started) return false;
  static const std::regex listening(R"(listening on 127\.0\.0\.1:(\d+))");
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    std::smatch m;
    std::string out = child_.Output();
    if (std::regex_search(out, m, listening)) {
      port_ = static_cast<std::uint16_t>(std::stoi(m[1].str()));
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // After the 20 s limit the child is left as it is; Stop() or the destructor ends it.
  return false;
}

void ServerRunner::Stop() { child_.Stop(std::chrono::seconds(10)); }

double ServerRunner::CpuSeconds() const {
  std::string stat = ReadAll("/proc/" + std::to_string(child_.Pid()) + "/stat");
  // The second field is the program name in parentheses and may itself hold spaces or parentheses,
  // so counting starts after the last one.
  auto close = stat.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream in(stat.substr(close + 2));
  std::string field;
  double utime = 0, stime = 0;
  // `i` is the field number in /proc/<pid>/stat: the first token after the name is field 3, and
  // user and system time are 14 and 15.
  for (int i = 3; i <= 15 && in >> field; ++i) {
    if (i == 14) utime = std::stod(field);
    if (i == 15) stime = std::stod(field);
  }
  // Both are in clock ticks: 250 + 50 ticks at 100 per second are 3 s.
  return (utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

std::int64_t ServerRunner::RssBytes() const {
  std::istringstream in(ReadAll("/proc/" + std::to_string(child_.Pid()) + "/status"));
  std::string line;
  while (std::getline(in, line)) {
    // The value is in kB. std::stoll skips the leading blanks and stops at the unit, so "VmRSS:
    // 2048 kB" gives 2097152.
    if (line.rfind("VmRSS:", 0) == 0) return std::stoll(line.substr(6)) * 1024;
  }
  return 0;
}

}  // namespace bench
