/*
 * Turns a request callback into load figures. Drive makes one Client per thread, lets the threads
 * draw request indices from a shared atomic counter, and after the join merges their latencies for
 * sorting and percentiles. It reads CpuSeconds before and after the run and spreads the difference
 * over the request count. The CPU-list helpers stand apart from Drive, yet new threads inherit
 * affinity, so a PinTo made on the calling thread beforehand also holds Drive's clients.
 */
#include "load.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

namespace bench_backend {

using quibbo::testing::HttpClient;
using Clock = std::chrono::steady_clock;

namespace {

// Expects ascending values. With 5 values, p 0.5 gives 2.5, cut to index 2; the min keeps p = 1 on
// the last element.
double Percentile(std::vector<double>& sorted, double p) {
  if (sorted.empty()) return 0;
  return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(p * static_cast<double>(sorted.size())))];
}

}  // namespace

std::unique_ptr<HttpClient> Client(const Target& target) {
  auto http = std::make_unique<HttpClient>(target.port, std::chrono::seconds(60));
  http->SetHeader("X-Parse-Application-Id", "quibbo");
  http->SetHeader("X-Parse-Session-Token", target.token);
  http->SetReceiveBuffer(target.receiveBuffer);
  return http;
}

LoadFigures Drive(const Target& target, int clients, int count, const Request& request, double rate) {
  std::atomic<int> next{0};
  std::atomic<int> failures{0};
  std::vector<std::vector<double>> perThread(clients);
  double cpu = CpuSeconds(target.server);
  // The paced requests start once every connection is open.
  std::vector<std::unique_ptr<HttpClient>> connections;
  for (int c = 0; c < clients; ++c) connections.push_back(Client(target));
  auto start = Clock::now();
  // Called only when rate is above zero, which keeps the division valid. At rate 200, request 50
  // is due 250 ms after start.
  auto due = [&](int i) {
    return start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(i / rate));
  };
  std::vector<std::thread> threads;
  for (int c = 0; c < clients; ++c) {
    threads.emplace_back([&, c] {
      HttpClient& http = *connections[static_cast<std::size_t>(c)];
      perThread[c].reserve(static_cast<std::size_t>(count / clients + 1));
      for (int i; (i = next++) < count;) {
        auto t0 = Clock::now();
        if (rate > 0) {
          t0 = due(i);
          std::this_thread::sleep_until(t0);
        }
        if (!request(http, i)) ++failures;
        // Failed requests are timed too, so the percentiles cover all `count` requests.
        perThread[c].push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
      }
    });
  }
  for (auto& t : threads) t.join();
  double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::vector<double> all;
  for (auto& v : perThread) all.insert(all.end(), v.begin(), v.end());
  std::sort(all.begin(), all.end());
  LoadFigures out;
  out.requests = count;
  out.rate = count / seconds;
  out.p50 = Percentile(all, 0.5);
  out.p99 = Percentile(all, 0.99);
  out.cpuPerRequest = (CpuSeconds(target.server) - cpu) * 1e6 / std::max(1, count);
  out.failures = failures;
  return out;
}

double CpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The command name in parentheses may itself hold spaces or a ')', so fields are counted from
  // the last ')'; the text two characters after it begins with field 3.
  auto close = text.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  double ticks = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i >= 14) ticks += std::stod(field);  // utime, stime
  }
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

std::vector<int> ParseNumberList(const std::string& text) {
  std::vector<int> out;
  std::stringstream parts(text);
  std::string part;
  while (std::getline(parts, part, ',')) {
    auto dash = part.find('-');
    try {
      int first = std::stoi(part.substr(0, dash));
      int last = dash == std::string::npos ? first : std::stoi(part.substr(dash + 1));
      for (int cpu = first; cpu <= last; ++cpu) out.push_back(cpu);
    } catch (const std::exception&) {
      // One bad part discards the numbers already read. "-1" lands here too, since the text before
      // its dash is empty and stoi throws.
      return {};
    }
  }
  return out;
}

std::string CurrentCpus() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return "0";
  std::string out;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(cpu, &set)) out += (out.empty() ? "" : ",") + std::to_string(cpu);
  }
  return out;
}

bool PinTo(const std::vector<int>& cpus) {
  cpu_set_t set;
  CPU_ZERO(&set);
  for (int cpu : cpus) CPU_SET(cpu, &set);
  // Pid 0 is the calling thread. An empty list leaves an empty mask, which the kernel refuses, so
  // the result is false.
  return sched_setaffinity(0, sizeof set, &set) == 0;
}

}  // namespace bench_backend
