// What a password-guessing flood does to everything else: starts the real
// quibbo-server on loopback, measures /healthz and room-ping round trips on
// their own, then again while clients send wrong log-ins at a fixed rate.
// Prints the medians and p99 of both phases and how the flood was answered.
//
//   bench_login_flood [--server-threads 2] [--clients 12] [--rate 70] [--seconds 10]
//                     [--iterations 100000] [--no-limits] [--server PATH]
#include <CLI/CLI.hpp>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../rooms/server_runner.h"
#include "support/http_client.h"
#include "support/raw_room_socket.h"

namespace {

using Clock = std::chrono::steady_clock;
using quibbo::testing::HttpClient;
using quibbo::testing::RawRoomSocket;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

struct Probe {
  std::vector<double> healthz, ping;
};

// Alternates a /healthz request and a room ping, one pair every 50 ms (under the rooms' message rate limit),
// for `length`.
Probe Measure(std::uint16_t port, Clock::duration length) {
  Probe out;
  HttpClient http(port);
  RawRoomSocket room;
  if (!room.Connect(port) || !room.Hello()) {
    std::fprintf(stderr, "cannot reach the room service\n");
    return out;
  }
  auto end = Clock::now() + length;
  std::uint32_t n = 0;
  while (Clock::now() < end) {
    auto t0 = Clock::now();
    if (http.Get("/healthz").status == 200) out.healthz.push_back(Ms(Clock::now() - t0));
    auto t1 = Clock::now();
    room.Send(net::rooms::Ping{++n});
    if (room.ReadUntil<net::rooms::Pong>(std::chrono::seconds(5))) out.ping.push_back(Ms(Clock::now() - t1));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return out;
}

void Print(const char* phase, const Probe& p) {
  std::printf("%-7s /healthz p50 %7.2f ms  p99 %7.2f ms  (%zu)   room ping p50 %7.2f ms  p99 %7.2f ms  (%zu)\n",
              phase, Percentile(p.healthz, 0.5), Percentile(p.healthz, 0.99), p.healthz.size(),
              Percentile(p.ping, 0.5), Percentile(p.ping, 0.99), p.ping.size());
}

}  // namespace

int main(int argc, char** argv) {
  int serverThreads = 2, clients = 12, seconds = 10, iterations = 100000;
  double rate = 70;
  bool noLimits = false;
  std::string server = (std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() /
                        "src/server/quibbo-server")
                           .string();
  CLI::App app{"password-guessing flood against quibbo-server: /healthz and room pings before and during"};
  app.add_option("--server-threads", serverThreads, "the server's --threads")->capture_default_str();
  app.add_option("--clients", clients, "flooding clients")->capture_default_str();
  app.add_option("--rate", rate, "wrong log-ins per second, all clients together")->capture_default_str();
  app.add_option("--seconds", seconds, "length of each phase")->capture_default_str();
  app.add_option("--iterations", iterations, "the server's --password-iterations")->capture_default_str();
  app.add_flag("--no-limits", noLimits, "turn the failed log-in limits off (shows the hashing pool alone)");
  app.add_option("--server", server, "quibbo-server binary")->capture_default_str();
  CLI11_PARSE(app, argc, argv);

  std::vector<std::string> args = {"--threads", std::to_string(serverThreads), "--password-iterations",
                                   std::to_string(iterations)};
  if (noLimits) {
    for (const char* a : {"--login-failures-per-name", "0", "--login-failures-per-address", "0"}) args.push_back(a);
  }
  bench::ServerRunner runner(server, args);
  if (!runner.Start()) {
    std::fprintf(stderr, "the server did not start\n");
    return 1;
  }
  const std::uint16_t port = runner.Port();
  {
    HttpClient http(port);
    http.SetHeader("X-Parse-Application-Id", "quibbo");
    http.Post("/parse/users", std::string(R"({"username":"victim","password":"right"})"));
  }
  auto length = std::chrono::seconds(seconds);
  Print("before", Measure(port, length));

  std::atomic<bool> stop{false};
  std::mutex mutex;
  std::map<int, int> answers;  // status -> count
  std::vector<std::thread> flood;
  auto interval = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(clients / rate));
  for (int c = 0; c < clients; ++c) {
    flood.emplace_back([&, c] {
      HttpClient http(port);
      http.SetHeader("X-Parse-Application-Id", "quibbo");
      auto next = Clock::now() + interval * c / clients;
      for (int i = 0; !stop; ++i) {
        std::this_thread::sleep_until(next);
        next += interval;
        std::string name = i % 2 == 0 ? "victim" : "guess" + std::to_string(c * 100000 + i);
        auto reply = http.Post("/parse/login", R"({"username":")" + name + R"(","password":"wrong"})");
        std::lock_guard lock(mutex);
        ++answers[reply.status];
      }
    });
  }
  Print("during", Measure(port, length));
  stop = true;
  for (auto& t : flood) t.join();
  std::printf("flood answers by HTTP status (404: wrong password, 429: limited):");
  for (auto [status, count] : answers) std::printf(" %d x%d", status, count);
  std::printf("  (server CPU %.1f s)\n", runner.CpuSeconds());
  return 0;
}
