/*
 * Splits the rooms over child copies of the running program and merges what they print. The parent
 * gives each child a consecutive range of rooms, polls the output files until each child has
 * seated its rooms or exited, then creates the go file that releases them together. On the child's
 * side the ordinary load runs with a callback that blocks on that file, so warm-ups start together
 * instead of overlapping another child's connecting, unless the seating limit passes first. Raw
 * samples travel back rather than percentiles, because percentiles of separate workers cannot be
 * combined.
 */
#include "load_workers.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "support/child_process.h"

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;
using quibbo::testing::ChildProcess;

// Seating 5,000 rooms takes well under a minute; a worker silent for this long is stuck.
constexpr auto kSeatingLimit = std::chrono::minutes(10);
constexpr auto kPoll = std::chrono::milliseconds(10);

std::string SelfPath() {
  std::error_code ec;
  return std::filesystem::read_symlink("/proc/self/exe", ec).string();
}

// The names must match the options main() declares, since the child parses them with the same
// code. Durations are cut to whole seconds, so a measure of 1500 ms is passed as 1. Warm-up and
// traffic have no option, so a worker uses LoadConfig's defaults for them.
std::vector<std::string> WorkerArgs(const LoadConfig& config, int rooms, int firstRoom, const std::string& goPath) {
  return {"--rooms",
          std::to_string(rooms),
          "--seconds",
          std::to_string(std::chrono::duration_cast<std::chrono::seconds>(config.measure).count()),
          "--line-ms",
          std::to_string(config.lineInterval.count()),
          "--turn-s",
          std::to_string(std::chrono::duration_cast<std::chrono::seconds>(config.turnLength).count()),
          "--network-threads",
          std::to_string(config.networkThreads),
          "--dispatchers",
          std::to_string(config.dispatchers),
          "--idle",
          "0",
          "--worker-port",
          std::to_string(config.port),
          "--worker-first-room",
          std::to_string(firstRoom),
          "--worker-go",
          goPath};
}

// The newline is part of the match, so a half-written line does not count.
bool Seated(const ChildProcess& child) { return child.Output().find("joined\n") != std::string::npos; }

// Fails when the output ends early or holds something that is not a number, which is how a cut-off
// result is noticed.
bool ReadValues(std::istream& in, std::uint64_t n, std::vector<double>& out) {
  out.reserve(n);
  double value = 0;
  while (out.size() < n && in >> value) out.push_back(value);
  return out.size() == n;
}

// Adds one worker's figures; false when its output has no complete result.
bool Merge(const std::string& output, LoadResult& into) {
  std::istringstream in(output);
  std::string line;
  while (std::getline(in, line) && line.rfind("result ", 0) != 0) {
  }
  // Drops the seven characters of the "result " prefix. The min keeps substr in range when no such
  // line was found and `line` is shorter; the head is then empty and the parse below fails.
  std::istringstream head(line.substr(std::min(line.size(), std::size_t{7})));
  int joined = 0, lost = 0, refused = 0;
  std::uint64_t lines = 0, incomplete = 0, n = 0, m = 0;
  if (!(head >> joined >> lost >> refused >> lines >> incomplete >> n >> m)) return false;
  std::vector<double> latencies, lags;
  // Both lists are read in full before `into` is touched, so a worker with a partial result adds
  // nothing to the totals.
  if (!ReadValues(in, n, latencies) || !ReadValues(in, m, lags)) return false;
  into.clientsJoined += joined;
  into.clientsLost += lost;
  into.refusals += refused;
  into.linesMeasured += lines;
  into.linesIncomplete += incomplete;
  into.latenciesMs.insert(into.latenciesMs.end(), latencies.begin(), latencies.end());
  into.tickLagsMs.insert(into.tickLagsMs.end(), lags.begin(), lags.end());
  return true;
}

}  // namespace

LoadResult RunLoadInWorkers(const LoadConfig& config, int workers, const std::function<void()>& onJoined) {
  char pattern[] = "/tmp/quibbo-bench-workers-XXXXXX";
  std::string dir = ::mkdtemp(pattern) ? pattern : "/tmp";
  std::string goPath = dir + "/go";
  std::vector<std::unique_ptr<ChildProcess>> children;
  int first = config.firstRoom;
  for (int w = 0; w < workers; ++w) {
    // The first rooms % workers children take one room more: 10 rooms over 4 workers give 3, 3, 2
    // and 2, starting at rooms 0, 3, 6 and 8 when firstRoom is 0.
    int share = config.rooms / workers + (w < config.rooms % workers ? 1 : 0);
    auto child = std::make_unique<ChildProcess>();
    quibbo::testing::ChildOptions options;
    options.outputPath = dir + "/worker-" + std::to_string(w) + ".out";
    // Error messages must stay out of the output that Merge parses.
    options.separateError = true;
    if (!child->Start(SelfPath(), WorkerArgs(config, share, first, goPath), options)) {
      std::fprintf(stderr, "worker %d did not start: %s\n", w, child->Error().c_str());
    }
    children.push_back(std::move(child));
    first += share;
  }

  auto deadline = Clock::now() + kSeatingLimit;
  auto allSeated = [&] {
    // A child that has exited counts as done, so one crash does not hold the others until the
    // seating limit.
    return std::all_of(children.begin(), children.end(), [](const auto& c) { return !c->Running() || Seated(*c); });
  };
  while (!allSeated() && Clock::now() < deadline) std::this_thread::sleep_for(kPoll);
  if (onJoined) onJoined();
  // Only the file's existence matters to the workers. It must come after onJoined, whose readings
  // belong before the warm-up.
  std::ofstream(goPath).put('\n');

  LoadResult result;
  // The extra two minutes leave room for disconnecting and writing the samples. The limit applies
  // to each wait in turn, not to all of them together.
  auto limit = std::chrono::duration_cast<std::chrono::milliseconds>(config.warmup + config.measure) +
               std::chrono::minutes(2);
  for (std::size_t w = 0; w < children.size(); ++w) {
    children[w]->Wait(limit);
    if (!Merge(children[w]->Output(), result)) {
      std::fprintf(stderr, "worker %zu gave no result: %s\n", w, children[w]->ErrorOutput().c_str());
    }
  }
  children.clear();
  std::error_code ignored;
  // When mkdtemp failed, dir is the shared /tmp itself, which must not be deleted.
  if (dir != "/tmp") std::filesystem::remove_all(dir, ignored);
  // Each worker's list may be sorted, but the joined lists are not, and Percentile and the maximum
  // in RunStep need sorted data.
  std::sort(result.latenciesMs.begin(), result.latenciesMs.end());
  std::sort(result.tickLagsMs.begin(), result.tickLagsMs.end());
  return result;
}

int RunAsWorker(LoadConfig config, const WorkerOptions& options) {
  config.port = options.port;
  config.firstRoom = options.firstRoom;
  LoadResult r = RunLoad(config, [&] {
    std::printf("joined\n");
    // Standard output is a file here and so fully buffered; without the flush the parent would not
    // see the line while this process waits for the go file.
    std::fflush(stdout);
    // The parent waits for every worker; if it dies, so does this process.
    while (!std::filesystem::exists(options.goPath)) std::this_thread::sleep_for(kPoll);
  });
  std::printf("result %d %d %d %llu %llu %zu %zu\n", r.clientsJoined, r.clientsLost, r.refusals,
              static_cast<unsigned long long>(r.linesMeasured), static_cast<unsigned long long>(r.linesIncomplete),
              r.latenciesMs.size(), r.tickLagsMs.size());
  for (double ms : r.latenciesMs) std::printf("%.4f\n", ms);
  for (double ms : r.tickLagsMs) std::printf("%.4f\n", ms);
  std::fflush(stdout);
  return 0;
}

}  // namespace bench
