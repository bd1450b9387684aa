// The soak run: one real quibbo-server, a fleet of real bots (quibbo-bot, four
// to a room) playing whole matches against it, and next to them a small room
// load that measures the property latency (a write until its broadcast has
// reached every client of its room) while the bots play. Prints the server's
// CPU and memory, the latency percentiles, the errors the server and the bots
// saw, the bots' CPU, and whether every bot reached the result of each match.
//
//   bench_soak [--bots 8] [--matches 1] [--minutes 5] [--time-limit 40] [--fps 30]
//              [--server-cpus 2] [--bot-cpus 3-14] [--server PATH] [--bot PATH]
//   bench_soak --bots 100 --minutes 12 --time-limit 0     (the full soak)
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../rooms/load_driver.h"
#include "../rooms/server_runner.h"
#include "game/scenes/scene_play.h"
#include "support/child_process.h"
#include "support/http_client.h"

namespace {

using Clock = std::chrono::steady_clock;
using nlohmann::json;

// The programs of the build this benchmark belongs to: build/bench/bench_soak -> build/src/...
std::string BuildProgram(const std::string& relative) {
  std::error_code ec;
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return (self.parent_path().parent_path() / relative).string();
}

// The shipped remote configuration: assets/ in the nearest folder above the build.
std::string ShippedConfig() {
  std::error_code ec;
  for (auto at = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
       !at.empty() && at != at.root_path(); at = at.parent_path()) {
    if (std::filesystem::exists(at / "assets/remote-config.json"))
      return (at / "assets/remote-config.json").string();
  }
  return "assets/remote-config.json";
}

// The defaults are a quick run (`./quibbo bench` runs every benchmark as it is); docs/bots.md has the full soak.
struct Options {
  int bots = 8;
  int matches = 1;
  double minutes = 5;
  int timeLimit = 40;  // 0: the shipped configuration's
  int fps = 30;
  std::string serverCpus;
  std::string botCpus;
  std::string server = BuildProgram("src/server/quibbo-server");
  std::string bot = BuildProgram("src/tools/quibbo-bot");
};

// CPU seconds of the children this process has waited for (and of theirs, which they waited for).
double ChildrenCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Sum of a counter family in /metrics text over the series whose labels hold `with` and not `without`.
double MetricSum(const std::string& metrics, const std::string& name, const std::string& with = "",
                 const std::string& without = "") {
  double sum = 0;
  std::istringstream in(metrics);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(name, 0) != 0) continue;
    if (line.find(with) == std::string::npos) continue;
    if (!without.empty() && line.find(without) != std::string::npos) continue;
    char next = line.size() > name.size() ? line[name.size()] : ' ';
    if (next != ' ' && next != '{') continue;
    sum += std::stod(line.substr(line.rfind(' ') + 1));
  }
  return sum;
}

std::string Metrics(std::uint16_t port) {
  quibbo::testing::HttpClient http(port);
  return http.Get("/metrics").body;
}

// Per bot: how many results its turn log holds.
std::vector<int> ResultsPerBot(const std::string& dir, int bots) {
  std::vector<int> results;
  for (int i = 1; i <= bots; ++i) {
    std::ifstream in(dir + "/bot" + std::to_string(i) + ".jsonl");
    int n = 0;
    for (std::string line; std::getline(in, line);) {
      json j = json::parse(line, nullptr, false);
      if (!j.is_discarded() && j.value("result", false)) ++n;
    }
    results.push_back(n);
  }
  return results;
}

int CountLines(const std::string& text, const std::string& mark) {
  int n = 0;
  for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 1)) ++n;
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{
      "Soak run: bots play whole matches against one quibbo-server while the property latency is measured"};
  Options o;
  app.add_option("--bots", o.bots, "bots, four to a room")->capture_default_str();
  app.add_option("--matches", o.matches, "matches each bot plays to their result")->capture_default_str();
  app.add_option("--minutes", o.minutes, "the run stops after this long even if matches are left")
      ->capture_default_str();
  app.add_option("--time-limit", o.timeLimit, "seconds per turn (0: the shipped configuration's)")
      ->capture_default_str();
  app.add_option("--fps", o.fps, "the bots' frame rate")->capture_default_str();
  app.add_option("--server-cpus", o.serverCpus,
                 "cores the server runs on, as taskset -c takes them (default: any)");
  app.add_option("--bot-cpus", o.botCpus,
                 "cores the bots and the latency probe run on, as taskset -c takes them (default: any)");
  app.add_option("--server", o.server, "quibbo-server binary")->capture_default_str();
  app.add_option("--bot", o.bot, "quibbo-bot binary")->capture_default_str();
  CLI11_PARSE(app, argc, argv);
  // A player who enters a turn with less than the late-entry time left only watches it: with turns
  // that short every bot would sit out every turn and earn nothing.
  if (o.timeLimit > 0 && o.timeLimit < quibbo::ScenePlay::lateEntrySec + 10) {
    std::fprintf(stderr, "bench_soak: --time-limit under %.0f s makes every bot a late entrant of every turn\n",
                 quibbo::ScenePlay::lateEntrySec + 10);
    return 2;
  }

  std::string dir = std::filesystem::temp_directory_path() / ("quibbo-soak-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::ifstream shipped(ShippedConfig());
  json config = json::parse(shipped, nullptr, false);
  if (o.timeLimit > 0) config["TimeLimit"] = config["TimeLimitAlone"] = o.timeLimit;
  std::ofstream(dir + "/remote-config.json") << config.dump(2);

  bench::ServerRunner server(o.server,
                             {"--remote-config", dir + "/remote-config.json", "--config-fetch-limit", "0",
                              // Every bot fetches from 127.0.0.1.
                              "--config-address-fetch-limit", "0"},
                             o.serverCpus);
  if (!server.Start()) {
    std::fprintf(stderr, "bench_soak: the server did not start\n");
    return 1;
  }
  std::printf("soak: %d bots, %d match(es) each, at most %.1f min, server on port %u, files in %s\n", o.bots,
              o.matches, o.minutes, server.Port(), dir.c_str());
  std::fflush(stdout);
  // Threads and processes started from here on (the probe, the fleet and its bots) inherit this.
  if (!o.botCpus.empty()) {
    cpu_set_t cpus;
    if (!bench::ParseCpus(o.botCpus, cpus) || sched_setaffinity(0, sizeof cpus, &cpus) != 0) {
      std::fprintf(stderr, "bench_soak: cannot run on cores %s\n", o.botCpus.c_str());
      return 2;
    }
  }

  // The latency probe: two rooms of the load driver's clients (another app version, so no bot meets them).
  bench::LoadConfig probe;
  probe.port = server.Port();
  probe.rooms = 2;
  probe.networkThreads = 1;
  probe.dispatchers = 1;
  probe.warmup = std::chrono::milliseconds(2000);
  probe.measure = std::chrono::milliseconds(static_cast<long>(o.minutes * 60000));
  bench::LoadResult latency;
  std::thread probeThread([&] { latency = bench::RunLoad(probe); });

  quibbo::testing::ChildProcess fleet;
  quibbo::testing::ChildOptions fleetOutput;
  fleetOutput.outputPath = dir + "/fleet.log";
  auto started = Clock::now();
  double serverCpuStart = server.CpuSeconds();
  if (!fleet.Start(o.bot,
                   {"--server", "http://127.0.0.1:" + std::to_string(server.Port()), "--count",
                    std::to_string(o.bots), "--matches", std::to_string(o.matches), "--fps", std::to_string(o.fps),
                    "--seed", "42", "--data-dir", dir + "/bots", "--turn-log-dir", dir + "/turns"},
                   fleetOutput)) {
    std::fprintf(stderr, "bench_soak: %s\n", fleet.Error().c_str());
    return 1;
  }
  auto deadline = started + std::chrono::milliseconds(static_cast<long>(o.minutes * 60000));
  double peakServerCpu = 0, lastCpu = serverCpuStart;
  std::int64_t peakRss = 0;
  auto lastSample = started;
  std::optional<int> status;
  while (!(status = fleet.Wait(std::chrono::milliseconds(1000)))) {
    auto now = Clock::now();
    if (now - lastSample >= std::chrono::seconds(10)) {
      double cpu = server.CpuSeconds();
      double share = (cpu - lastCpu) / std::chrono::duration<double>(now - lastSample).count();
      peakServerCpu = std::max(peakServerCpu, share);
      lastCpu = cpu;
      lastSample = now;
      peakRss = std::max(peakRss, server.RssBytes());
      std::printf("soak: %4.0f s  server %5.1f %% of a core, %6.1f MB  results so far %d\n",
                  std::chrono::duration<double>(now - started).count(), 100.0 * share,
                  static_cast<double>(server.RssBytes()) / 1e6, CountLines(fleet.Output(), "at the result"));
      std::fflush(stdout);
    }
    if (now >= deadline) {
      std::printf("soak: time is up; stopping the bots\n");
      fleet.Stop(std::chrono::seconds(30));
      status = -1;
      break;
    }
  }
  double wall = std::chrono::duration<double>(Clock::now() - started).count();
  double serverCpu = server.CpuSeconds() - serverCpuStart;
  // The fleet has been waited for, and it waited for every bot; the server not yet.
  double botCpu = ChildrenCpuSeconds();
  std::string metrics = Metrics(server.Port());
  std::string fleetOut = fleet.Output();
  // The probe measures for the whole planned time; a run that ended early does not wait for it.
  probeThread.join();
  server.Stop();

  std::vector<int> results = ResultsPerBot(dir + "/turns", o.bots);
  int complete = static_cast<int>(
      std::count_if(results.begin(), results.end(), [&](int n) { return n >= o.matches; }));
  int resultLines = 0;
  for (int n : results) resultLines += n;
  std::printf("\nsoak results (%.0f s of bots playing)\n", wall);
  std::printf("  server CPU      %.1f %% of a core on average, %.1f %% at the busiest 10 s\n",
              100.0 * serverCpu / wall, 100.0 * peakServerCpu);
  std::printf("  server memory   %.1f MB resident at most\n", static_cast<double>(peakRss) / 1e6);
  std::printf(
      "  property p50/p99/max  %.2f / %.2f / %.2f ms over %llu writes (%llu not seen by all, %d clients lost)\n",
      latency.Percentile(0.5), latency.Percentile(0.99), latency.Percentile(1.0),
      static_cast<unsigned long long>(latency.linesMeasured),
      static_cast<unsigned long long>(latency.linesIncomplete), latency.clientsLost);
  std::printf("  bots' CPU       %.2f %% of a core per bot (%.0f CPU s for %d bots)\n",
              100.0 * botCpu / wall / o.bots, botCpu, o.bots);
  std::printf(
      "  errors          bots failed %d; disconnects other than by the client %.0f; bad messages %.0f; "
      "refused writes %.0f; HTTP 5xx %.0f\n",
      CountLines(fleetOut, "): failed"),
      MetricSum(metrics, "quibbo_rooms_disconnects_total", "", "ClientDisconnect"),
      MetricSum(metrics, "quibbo_rooms_bad_messages_total"),
      MetricSum(metrics, "quibbo_rooms_refused_writes_total"),
      MetricSum(metrics, "quibbo_http_requests_total", "status=\"5"));
  std::printf("  matches         %d result lines; %d of %d bots reached the result of all %d match(es)%s\n",
              resultLines, complete, o.bots, o.matches, *status == -1 ? " (stopped by the time limit)" : "");
  return complete == o.bots ? 0 : 1;
}
