// Load driver for the backend: starts a real quibbo-server on loopback (SQLite
// in a temporary folder, or a throwaway PostgreSQL cluster), then measures
// creates per second, increments per second on one hot record from 50
// clients, and the solo-quiz doodle query (include, limit 20, skip) over
// 100 000 doodles: queries per second, median and p99, for all doodles and for
// free drawings only ("theme" empty). Bounded in requests.
//
//   bench_backend [--storage sqlite|postgres|both] [--doodles N] [--threads N] [--increments N] [--queries N]
//                 [--server PATH]
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <libpq-fe.h>

#include "support/child_process.h"
#include "support/http_client.h"
#include "support/postgres_cluster.h"

namespace {

using quibbo::testing::HttpClient;
using quibbo::testing::UrlEncode;
using Clock = std::chrono::steady_clock;

struct Settings {
  std::string storage = "both";
  int doodles = 100000;
  int increments = 20000;
  int queries = 10000;  // per query kind
  std::string server;   // the quibbo-server next to this build when empty
  int threads = 8;
};

// The server under load, stopped (SIGTERM, SIGKILL after 20 s) however the run ends.
struct Server {
  quibbo::testing::ChildProcess process;
  pid_t pid = -1;
  unsigned short port = 0;
  ~Server() { process.Stop(std::chrono::seconds(20)); }
};

std::string ServerBinary(const char* argv0) {
  auto self = std::filesystem::canonical("/proc/self/exe").parent_path();
  (void)argv0;
  return (self.parent_path() / "src/server/quibbo-server").string();
}

bool StartServer(Server& server, const std::string& binary, const std::string& dir, const std::string& db,
                 int threads) {
  std::vector<std::string> args = {"--listen", "127.0.0.1:0", "--data-dir", dir, "--threads", std::to_string(threads),
                                   "--password-iterations", "10000"};
  if (!db.empty()) {
    args.push_back("--db");
    args.push_back(db);
  }
  quibbo::testing::ChildOptions options;
  options.outputPath = dir + "/server.log";
  if (!server.process.Start(binary, args, options)) return false;
  std::regex listening(R"(listening on 127\.0\.0\.1:(\d+))");
  for (int i = 0; i < 3000; ++i) {
    std::string s = server.process.Output();
    std::smatch m;
    if (std::regex_search(s, m, listening)) {
      server.pid = server.process.Pid();
      server.port = static_cast<unsigned short>(std::stoi(m[1]));
      return true;
    }
    if (server.process.Wait(std::chrono::milliseconds(0))) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  server.process.Kill();
  return false;
}

void StopServer(Server& server) {
  server.process.Stop(std::chrono::seconds(20));
  server.pid = -1;
}

// What autovacuum does some time after a bulk load (it vacuums tables that
// received many inserts, which marks their pages all-visible for index-only
// scans, and analyzes them); the run does it at once so that the query
// figures are those of a database in service.
void Analyze(const std::string& db) {
  PGconn* conn = PQconnectdb(db.c_str());
  if (PQstatus(conn) == CONNECTION_OK) PQclear(PQexec(conn, "VACUUM ANALYZE objects"));
  PQfinish(conn);
}

std::unique_ptr<HttpClient> Client(unsigned short port, const std::string& token) {
  auto http = std::make_unique<HttpClient>(port);
  http->SetHeader("X-Parse-Application-Id", "quibbo");
  http->SetHeader("X-Parse-Session-Token", token);
  return http;
}

// Runs `each(client, i)` `count` times spread over `clients` threads; requests per second.
template <typename Each>
double Drive(unsigned short port, const std::string& token, int clients, int count, Each each,
             std::vector<double>* latencies = nullptr) {
  std::atomic<int> next{0};
  std::atomic<int> failures{0};
  std::vector<std::vector<double>> perThread(clients);
  auto start = Clock::now();
  std::vector<std::thread> threads;
  for (int c = 0; c < clients; ++c) {
    threads.emplace_back([&, c] {
      auto http = Client(port, token);
      for (int i; (i = next++) < count;) {
        auto t0 = Clock::now();
        if (!each(*http, i)) ++failures;
        perThread[c].push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
      }
    });
  }
  for (auto& t : threads) t.join();
  double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (failures > 0) std::printf("  (%d requests failed)\n", failures.load());
  if (latencies) {
    for (auto& v : perThread) latencies->insert(latencies->end(), v.begin(), v.end());
  }
  return count / seconds;
}

// CPU seconds the server process has used (user and system); per request it
// tells a change's cost apart from the load that other programs put on the machine.
double CpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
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

// Microseconds of server CPU per request since `since` (CPU seconds).
double CpuPerRequest(pid_t pid, double since, int requests) {
  return (CpuSeconds(pid) - since) * 1e6 / std::max(1, requests);
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

void RunOne(const std::string& label, const std::string& binary, const std::string& db, const Settings& settings) {
  std::string dir = std::filesystem::temp_directory_path() / ("quibbo-bench-" + std::to_string(getpid()) + label);
  std::filesystem::create_directories(dir);
  Server server;
  if (!StartServer(server, binary, dir, db, settings.threads)) {
    std::printf("%s: the server did not start (see %s/server.log)\n", label.c_str(), dir.c_str());
    return;
  }
  HttpClient signup(server.port);
  signup.SetHeader("X-Parse-Application-Id", "quibbo");
  auto reply = signup.Post("/parse/users", std::string(R"({"username":"bench","password":"bench"})"));
  if (reply.status != 201) {
    std::printf("%s: sign-up failed: %d %s %s\n", label.c_str(), reply.status, reply.error.c_str(), reply.body.c_str());
    return;
  }
  std::string token = reply.Json().value("sessionToken", "");
  auto owner = Client(server.port, token);
  std::string artist = owner->Post("/parse/classes/Artist", std::string(R"({"nickName":"bench","artPlays":0})"))
                           .Json()
                           .value("objectId", "");

  double cpu = CpuSeconds(server.pid);
  double creates = Drive(server.port, token, 50, settings.doodles, [&](HttpClient& http, int i) {
    nlohmann::json d = {{"title", "doodle"},
                        {"theme", i % 3 == 0 ? "" : "ねこ"},
                        {"hot", 5000 + (i * 7919) % 10000},
                        {"ver", i % 10 == 0 ? 2.0 : 1.0},
                        {"lang", i % 20 == 0 ? 1 : 0},
                        {"inspect", 0},
                        {"plays", 0},
                        {"dataList", {1, 2, 3, 1003}},
                        {"artistObj", {{"__type", "Pointer"}, {"className", "Artist"}, {"objectId", artist}}}};
    return http.Post("/parse/classes/Doodle", d).status == 201;
  });
  std::printf("%s: creates: %.0f/s (%d doodles, 50 clients), server CPU %.0f us/request\n", label.c_str(), creates,
              settings.doodles, CpuPerRequest(server.pid, cpu, settings.doodles));

  if (!db.empty()) Analyze(db);
  owner = Client(server.port, token);  // the first one sat idle past the server's keep-alive time-out
  std::string hot = owner->Post("/parse/classes/Doodle", std::string(R"({"plays":0,"hot":5000})")).Json().value("objectId", "");
  const int increments = settings.increments;
  cpu = CpuSeconds(server.pid);
  double updates = Drive(server.port, token, 50, increments, [&](HttpClient& http, int) {
    return http.Put("/parse/classes/Doodle/" + hot,
                    std::string(R"({"plays":{"__op":"Increment","amount":1},"hot":{"__op":"Increment","amount":1}})"))
               .status == 200;
  });
  owner = Client(server.port, token);
  auto check = owner->Get("/parse/classes/Doodle/" + hot).Json();
  std::printf("%s: increments on one record: %.0f/s (50 clients, %d updates, final plays %s), server CPU %.0f "
              "us/request\n",
              label.c_str(), updates, increments, check["plays"].dump().c_str(),
              CpuPerRequest(server.pid, cpu, increments));

  auto quiz = [&](const char* name, const std::string& where) {
    std::vector<double> latencies;
    const int queries = settings.queries;
    double cpu = CpuSeconds(server.pid);
    double qps = Drive(server.port, token, 16, queries, [&](HttpClient& http, int i) {
      int skip = (i * 37) % 2000;
      auto reply = http.Get("/parse/classes/Doodle?where=" + UrlEncode(where) + "&order=-hot&limit=20&skip=" +
                            std::to_string(skip) + "&include=artistObj");
      return reply.status == 200 && reply.body.size() > 100;
    }, &latencies);
    std::printf("%s: %s: %.0f/s (16 clients), median %.2f ms, p99 %.2f ms, server CPU %.0f us/request\n",
                label.c_str(), name, qps, Percentile(latencies, 0.5), Percentile(latencies, 0.99),
                CpuPerRequest(server.pid, cpu, queries));
  };
  quiz("solo-quiz query", R"({"ver":{"$lte":1.0},"lang":{"$ne":1}})");
  quiz("free-drawing quiz query", R"({"ver":{"$lte":1.0},"lang":{"$ne":1},"theme":""})");
  StopServer(server);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

}  // namespace

int main(int argc, char** argv) {
  Settings settings;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
      std::printf("usage: %s [--storage sqlite|postgres|both] [--doodles N] [--threads N] [--increments N]\n"
                  "       [--queries N] [--server PATH]\n"
                  "Starts quibbo-server on loopback with N doodles (default 100000) and measures creates,\n"
                  "increments on one record from 50 clients and the quiz queries from 16 clients.\n"
                  "--threads sets the server's I/O threads and storage connections (default 8); --increments\n"
                  "(default 20000) and --queries (default 10000 of each kind) bound the requests; --server runs\n"
                  "another server program (a profiler's wrapper script, say).\n",
                  argv[0]);
      return 0;
    }
  }
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--storage")) settings.storage = argv[i + 1];
    else if (!std::strcmp(argv[i], "--doodles")) settings.doodles = std::atoi(argv[i + 1]);
    else if (!std::strcmp(argv[i], "--threads")) settings.threads = std::atoi(argv[i + 1]);
    else if (!std::strcmp(argv[i], "--increments")) settings.increments = std::atoi(argv[i + 1]);
    else if (!std::strcmp(argv[i], "--queries")) settings.queries = std::atoi(argv[i + 1]);
    else if (!std::strcmp(argv[i], "--server")) settings.server = argv[i + 1];
  }
  std::string binary = settings.server.empty() ? ServerBinary(argv[0]) : settings.server;
  if (settings.storage == "sqlite" || settings.storage == "both") RunOne("sqlite", binary, "", settings);
  if (settings.storage == "postgres" || settings.storage == "both") {
    auto& cluster = quibbo::testing::PostgresCluster::Shared();
    if (!cluster.Error().empty()) {
      std::printf("postgres: %s\n", cluster.Error().c_str());
      return 1;
    }
    RunOne("postgres", binary, cluster.NewDatabase(), settings);
  }
  return 0;
}
