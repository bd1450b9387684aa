// bench_rooms: load driver for the room service. Starts the real quibbo-server
// (one I/O thread by default, so the figures are per server core), then for
// each room count N runs N rooms x 4 real clients with match-like traffic and
// prints the write-to-every-peer latency; then measures the server's memory
// per idle connection. Every step is bounded by its configured duration.
//
//   bench_rooms                                  quick run (./quibbo bench)
//   bench_rooms --rooms 500,1000,2000,4000 --seconds 30 --idle 16000
//   taskset -c 8-11 bench_rooms --server-cpus 12 --server old/quibbo-server,new/quibbo-server
//   bench_rooms --rooms 4990 --line-ms 100 --workers 4    clients in four processes
// Several servers (comma-separated) run each step in turn, so that a
// comparison shares the machine's load of the moment.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <sstream>
#include <thread>

#include "load_driver.h"
#include "load_workers.h"
#include "server_runner.h"

namespace {

// Goes two levels up from the executable: /x/build/bench/bench_rooms gives
// /x/build/src/server/quibbo-server.
std::string DefaultServer() {
  std::error_code ec;
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return (self.parent_path().parent_path() / "src/server/quibbo-server").string();
}

// Empty text gives no items and a trailing comma adds none, but "a,,b" keeps the empty item in the
// middle.
std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) out.push_back(item);
  return out;
}

// std::stoi throws on an item that does not start with a number.
std::vector<int> ParseList(const std::string& text) {
  std::vector<int> out;
  for (const auto& item : Split(text)) out.push_back(std::stoi(item));
  return out;
}

// One server setup under comparison. Steps start a fresh process from it, so nothing a server has
// accumulated carries over from one step to the next.
struct Target {
  std::string binary;
  int threads = 1;
  std::string cpus;
  std::string label;               // which server, when several are compared
  std::vector<std::string> extra;  // more server options (--server-arg)
};

std::vector<std::string> ServerArgs(int threads, const std::vector<std::string>& extra) {
  std::vector<std::string> args = {"--threads", std::to_string(threads)};
  args.insert(args.end(), extra.begin(), extra.end());
  return args;
}

// The clients of a step: in this process, or spread over `workers` processes.
bench::LoadResult RunClients(const bench::LoadConfig& config, int workers, const std::function<void()>& onJoined) {
  // A count of one or less keeps the clients in this process.
  if (workers > 1) return bench::RunLoadInWorkers(config, workers, onJoined);
  return bench::RunLoad(config, onJoined);
}

// Runs one room count against one server and prints one table row. The runner is local, so its
// destructor stops the server before the next step starts. `config` is a copy, so the port and
// room count set here do not leak into other steps.
int RunStep(const Target& target, int rooms, int workers, bench::LoadConfig config) {
  const int threads = target.threads;
  bench::ServerRunner runner(target.binary, ServerArgs(threads, target.extra), target.cpus);
  if (!runner.Start()) {
    std::fprintf(stderr, "quibbo-server did not start (%s)\n", target.binary.c_str());
    return 1;
  }
  config.port = runner.Port();
  config.rooms = rooms;
  double cpuBefore = 0;
  auto wallBefore = std::chrono::steady_clock::now();
  // The baselines are taken once the clients are in their rooms, which keeps the cost of
  // connecting and joining out of the CPU figure. The span then runs until RunClients returns, so
  // it includes the warm-up as well as the measured window.
  bench::LoadResult r = RunClients(config, workers, [&] {
    cpuBefore = runner.CpuSeconds();
    wallBefore = std::chrono::steady_clock::now();
  });
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
  // The share is per server thread: 12 CPU seconds over 40 s of wall time with 2 threads is 12 /
  // 40 / 2 = 0.15, printed as 15.0%.
  double cpu = (runner.CpuSeconds() - cpuBefore) / wall / threads;
  // A single reading after the clients' run has ended, not a peak.
  double rssMiB = static_cast<double>(runner.RssBytes()) / 1048576.0;
  // The column widths follow the header printed by RunLatencySteps; change both together. The
  // latencies are sorted, so the last one is the maximum, and the check covers a run without
  // samples.
  std::printf("%8d %8d %10llu %9.2f %9.2f %9.2f %8.1f%% %10llu %6d %8d %8.0f %9.2f %s\n", rooms, r.clientsJoined,
              static_cast<unsigned long long>(r.linesMeasured), r.Percentile(0.5), r.Percentile(0.99),
              r.latenciesMs.empty() ? 0.0 : r.latenciesMs.back(), cpu * 100,
              static_cast<unsigned long long>(r.linesIncomplete), r.clientsLost, r.refusals, rssMiB,
              bench::LoadResult::Percentile(r.tickLagsMs, 0.99), target.label.c_str());
  std::fflush(stdout);
  return 0;
}

int RunLatencySteps(const std::vector<Target>& targets, const std::vector<int>& steps, int workers,
                    bench::LoadConfig config) {
  std::printf("%8s %8s %10s %9s %9s %9s %9s %10s %6s %8s %8s %9s %s\n", "rooms", "clients", "lines", "p50 ms",
              "p99 ms", "max ms", "cpu/core", "incomplete", "lost", "refused", "rss MiB", "lag99 ms",
              targets.size() > 1 ? "server" : "");
  // Servers alternate inside each room count: steps 100,250 with two servers run 100 on the first,
  // 100 on the second, then 250 on each. The first server that fails to start ends the whole run.
  for (int rooms : steps) {
    for (const Target& target : targets) {
      if (int rc = RunStep(target, rooms, workers, config); rc != 0) return rc;
    }
  }
  return 0;
}

// Compares the server's resident memory before any client connects with that once all are seated
// and idle, and divides the growth by the clients that joined.
int RunIdleMemory(const Target& target, int connections, bench::LoadConfig config) {
  bench::ServerRunner runner(target.binary, ServerArgs(target.threads, target.extra), target.cpus);
  if (!runner.Start()) return 1;
  // Gives the server a moment to settle after start-up, so that its own late allocations are less
  // likely to be counted as connection memory.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  std::int64_t before = runner.RssBytes();
  // Starting from `before` makes the growth zero if the callback never runs.
  std::int64_t after = before;
  config.port = runner.Port();
  // Four clients share a room, so the count is rounded down: 1002 connections become 250 rooms and
  // 1000 clients.
  config.rooms = connections / 4;
  config.traffic = false;
  config.warmup = std::chrono::milliseconds(2000);
  config.measure = std::chrono::milliseconds(1000);
  // These clients run in this process whatever --workers says, so they share its one
  // file-descriptor limit.
  bench::LoadResult r = bench::RunLoad(config, [&] {
    // The reading has to happen inside the callback, while the clients are still connected; the
    // pause lets the server finish the work of the last joins.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    after = runner.RssBytes();
  });
  // The max avoids a division by zero when nobody joined. Growth of 40 MiB over 1000 clients
  // prints as 41.0 KiB each.
  double perConnection = static_cast<double>(after - before) / std::max(1, r.clientsJoined);
  std::printf(
      "idle: %d connections in %d rooms, server RSS %.1f MiB -> %.1f MiB, %.1f KiB per connection"
      " %s\n",
      r.clientsJoined, config.rooms, before / 1048576.0, after / 1048576.0, perConnection / 1024.0,
      target.label.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string server = DefaultServer();
  std::string steps = "100,250";
  int seconds = 10;
  int threads = 1;
  int idle = 1000;
  std::string cpus;
  bench::LoadConfig config;
  CLI::App app{"room-service load driver"};
  app.add_option("--server", server, "quibbo-server binary, or several comma-separated to compare")
      ->capture_default_str();
  app.add_option("--server-cpus", cpus, "cores the server runs on, as taskset -c takes them (default: any)");
  app.add_option("--rooms", steps, "room counts to run, comma-separated")->capture_default_str();
  app.add_option("--seconds", seconds, "measured seconds per step")->capture_default_str();
  app.add_option("--server-threads", threads, "quibbo-server I/O threads")->capture_default_str();
  app.add_option("--idle", idle, "idle connections for the memory figure (0: skip)")->capture_default_str();
  std::vector<std::string> serverArgs;
  // With extra arguments off, each --server-arg takes exactly one value; otherwise a vector option
  // would also swallow the values that follow it.
  app.add_option("--server-arg", serverArgs, "an option passed on to every server (repeatable)")
      ->allow_extra_args(false);
  // The parser fills plain integers, while the config holds durations. The defaults are read from
  // the config so that they are stated once, and the parsed values are written back after
  // CLI11_PARSE.
  int lineMs = static_cast<int>(config.lineInterval.count());
  app.add_option("--line-ms", lineMs,
                 "the drawer's line interval: a shorter one loads each room more, so that one server thread "
                 "fills up within the file-descriptor limit")
      ->capture_default_str();
  int turnSeconds = static_cast<int>(config.turnLength.count() / 1000);
  app.add_option("--turn-s", turnSeconds,
                 "the turn: the drawer clears its lines at each; with short lines, a shorter turn keeps the "
                 "lines a player holds under the server's key limit")
      ->capture_default_str();
  app.add_option("--network-threads", config.networkThreads, "client network threads (per worker)")
      ->capture_default_str();
  app.add_option("--dispatchers", config.dispatchers, "client dispatch threads (per worker)")->capture_default_str();
  int workers = 1;
  app.add_option("--workers", workers,
                 "driver processes the rooms are spread over, each with the client threads above and a "
                 "file-descriptor limit of its own")
      ->capture_default_str();
  // Set by a parent driver for its workers (load_workers.h), not by hand.
  bench::WorkerOptions worker;
  // An empty group name hides an option from the help text.
  app.add_option("--worker-port", worker.port)->group("");
  app.add_option("--worker-first-room", worker.firstRoom)->group("");
  app.add_option("--worker-go", worker.goPath)->group("");
  // On --help or a bad option this macro returns from main, so nothing below runs with half-parsed
  // values.
  CLI11_PARSE(app, argc, argv);
  config.measure = std::chrono::seconds(seconds);
  // Zero or negative input becomes the smallest interval, 1 ms here and 1 s for the turn, so
  // neither duration can be zero.
  config.lineInterval = std::chrono::milliseconds(std::max(1, lineMs));
  config.turnLength = std::chrono::seconds(std::max(1, turnSeconds));
  // This must come before any server is started: a worker is this same program and has to load its
  // parent's server, not launch its own.
  if (worker.port != 0) {
    // WorkerArgs passes a single room count, so there is no list to split.
    config.rooms = std::stoi(steps);
    return bench::RunAsWorker(config, worker);
  }
  std::vector<Target> targets;
  std::vector<std::string> binaries = Split(server);
  for (std::size_t i = 0; i < binaries.size(); ++i) {
    // Labels are 1-based positions in --server and stay empty for a single server. Threads, cores
    // and extra options are the same for all targets, so only the binary differs.
    targets.push_back({binaries[i], threads, cpus, binaries.size() > 1 ? std::to_string(i + 1) : "", serverArgs});
  }
  if (int rc = RunLatencySteps(targets, ParseList(steps), workers, config); rc != 0) return rc;
  if (idle <= 0) return 0;
  // The idle step runs last and once per server, with a newly started process each time.
  for (const Target& target : targets) {
    if (int rc = RunIdleMemory(target, idle, config); rc != 0) return rc;
  }
  return 0;
}
