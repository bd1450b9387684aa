// Load driver for the backend: starts a real quibbo-server on loopback (SQLite
// in a temporary folder, or a throwaway PostgreSQL cluster), seeds the game's
// data and measures its four requests, then prints them as table rows, one
// column per server program so that two builds are compared in one run:
//   create     a doodle of 600 stroke words, 50 clients (this seeds the data:
//              1,000 artists, N doodles, hot uniform in 0..19 999, ver
//              1.0/1.5/2.0 at 80/10/10 %, lang 0/1/2 at 70/20/10 %)
//   increment  `plays` and `hot` of one seeded doodle, 50 clients; the final
//              count tells whether an update was lost
//   query      the solo quiz: ver <= 1.5, lang != 1, order -hot, limit 20,
//              skip 0..1000, include artistObj; 50 clients
//   paced      the same query sent at --query-rate per second, whatever the
//              answers' pace, its latency counted from each request's due
//              time (only with --query-rate)
//   fetch      one doodle by id, 50 clients
// Bounded in requests; see --help.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <libpq-fe.h>

#include "load.h"
#include "support/child_process.h"
#include "support/http_client.h"
#include "support/postgres_cluster.h"

namespace {

using bench_backend::Client;
using bench_backend::LoadFigures;
using quibbo::testing::HttpClient;
using quibbo::testing::UrlEncode;

// One column of the result table. The same path can appear in several entries that differ in
// thread count, so the label, not the path, tells the runs apart.
struct Program {
  std::string label;
  std::string path;
  int threads = 0;  // the server's --threads; 0: its default
};

// Filled once by ParseArguments and passed on as const. The order of `servers` is both the order
// of the runs and the order of the table's columns.
struct Settings {
  std::string storage = "both";
  int doodles = 100000;
  int artists = 1000;
  int increments = 20000;
  int queries = 10000;
  int fetches = 50000;
  int clients = 50;
  int queryRate = 0;            // the paced query's requests per second; 0: not run
  int clientReceiveBuffer = 0;  // the clients' SO_RCVBUF; 0: the kernel's default
  // A taskset list. When the option is absent, ParseArguments fills it with the CPUs this process
  // may use, before main pins the clients.
  std::string serverCpus;
  // Empty leaves the clients unpinned.
  std::string clientCpus;
  std::vector<Program> servers;
};

// The table's rows, in print order. PrintTable looks each name up in the map that RunOne fills, so
// the spelling must match the keys used there; a name without figures prints as "-".
const char* kRequests[] = {"create", "hot increment", "solo-quiz query", "solo-quiz query, paced", "fetch"};

// The server under load, stopped (SIGTERM, SIGKILL after 20 s) however the run ends.
struct Server {
  quibbo::testing::ChildProcess process;
  // Stays -1, and the port 0, until StartServer has seen the listening line.
  pid_t pid = -1;
  unsigned short port = 0;
  ~Server() { process.Stop(std::chrono::seconds(20)); }
};

// Resolves the path from the driver's own location, not the working directory: a driver at
// /b/bench/driver gives /b/src/server/quibbo-server.
std::string DefaultServer() {
  auto self = std::filesystem::canonical("/proc/self/exe").parent_path();
  return (self.parent_path() / "src/server/quibbo-server").string();
}

// Returns true only once the server has printed its listening address, so the caller can connect
// at once. The folder `dir` must already exist, because the server's output goes to a log inside
// it. An empty `db` passes no --db option.
bool StartServer(Server& server, const Program& program, const std::string& dir, const std::string& db,
                 const Settings& settings) {
  // Port 0 lets the kernel pick a free port; the real number is read back from the server's output
  // below.
  std::vector<std::string> args = {"--listen", "127.0.0.1:0", "--data-dir", dir, "--password-iterations", "10000"};
  if (program.threads > 0) args.insert(args.end(), {"--threads", std::to_string(program.threads)});
  if (!db.empty()) args.insert(args.end(), {"--db", db});
  std::string binary = program.path;
  if (!settings.serverCpus.empty()) {
    // The server's path goes in front of its own arguments, so the command becomes taskset -c LIST
    // PATH --listen and so on. taskset replaces itself with the program it runs, so the process id
    // stays the same and the CPU time later read for it is the server's.
    args.insert(args.begin(), {"-c", settings.serverCpus, binary});
    binary = "/usr/bin/taskset";
  }
  quibbo::testing::ChildOptions options;
  options.outputPath = dir + "/server.log";
  if (!server.process.Start(binary, args, options)) return false;
  std::regex listening(R"(listening on 127\.0\.0\.1:(\d+))");
  // 3000 rounds with a 10 ms sleep allow about 30 seconds for the start.
  for (int i = 0; i < 3000; ++i) {
    std::string s = server.process.Output();
    std::smatch m;
    if (std::regex_search(s, m, listening)) {
      server.pid = server.process.Pid();
      server.port = static_cast<unsigned short>(std::stoi(m[1]));
      return true;
    }
    // Looks for an early exit without blocking, so a server that ends during startup is reported
    // right away and not after the full wait.
    if (server.process.Wait(std::chrono::milliseconds(0))) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  server.process.Kill();
  return false;
}

// What autovacuum does some time after a bulk load (marks the pages
// all-visible for index-only scans and analyzes them), done at once so that
// the query figures are those of a database in service.
void Analyze(const std::string& db) {
  PGconn* conn = PQconnectdb(db.c_str());
  // A failed connection skips the statement without a message; the run goes on, only with the
  // tables as the bulk load left them.
  if (PQstatus(conn) == CONNECTION_OK) PQclear(PQexec(conn, "VACUUM ANALYZE objects"));
  // libpq requires this even when the connection attempt failed, because the PGconn still holds
  // memory.
  PQfinish(conn);
}

// The seeded doodles' fields: fixed by the index, so every program gets the same data.
nlohmann::json Doodle(int i, const std::vector<std::string>& artists) {
  // Each index has its own generator, so a doodle does not depend on which client thread builds it
  // or when. The unsigned product wraps, which is well defined. mt19937's sequence is fixed by the
  // standard, and plain remainders keep the values the same across standard libraries.
  std::mt19937 random(static_cast<unsigned>(i) * 2654435761u + 1);
  // Ten equally likely draws give the shares: for ver, 0 to 7 is 1.0, 8 is 1.5 and 9 is 2.0; for
  // lang, 0 to 6 is 0, 7 and 8 are 1, and 9 is 2. The order of the random() calls is part of the
  // data: an extra draw here changes every stroke and the `hot` value after it.
  int verDraw = static_cast<int>(random() % 10), langDraw = static_cast<int>(random() % 10);
  nlohmann::json strokes = nlohmann::json::array();
  for (int w = 0; w < 600; ++w) strokes.push_back(static_cast<int>(random() % 2000000));
  return {{"title", "doodle"},
          {"theme", i % 3 == 0 ? "" : "ねこ"},
          {"hot", static_cast<int>(random() % 20000)},
          {"ver", verDraw < 8   ? 1.0
                  : verDraw < 9 ? 1.5
                                : 2.0},
          {"lang", langDraw < 7   ? 0
                   : langDraw < 9 ? 1
                                  : 2},
          {"inspect", 0},
          {"plays", 0},
          {"dataList", std::move(strokes)},
          {"artistObj",
           {{"__type", "Pointer"}, {"className", "Artist"}, {"objectId", artists[i % artists.size()]}}}};
}

// Gives an empty string when the reply's object has no objectId.
std::string CreatedId(const quibbo::testing::HttpReply& reply) { return reply.Json().value("objectId", ""); }

// Prints one progress line as soon as a measurement ends. `extra` follows the CPU figure directly,
// so callers bring their own leading space or comma.
void Report(const std::string& label, const char* request, const LoadFigures& f, const std::string& extra = "") {
  // The strings built in the argument list live until the printf call is complete, so their
  // c_str() pointers stay valid for it.
  std::printf("%s: %s: %.0f/s, median %.2f ms, p99 %.2f ms, server CPU %.0f us/request%s%s\n", label.c_str(),
              request, f.rate, f.p50, f.p99, f.cpuPerRequest, extra.c_str(),
              f.failures ? (" (" + std::to_string(f.failures) + " failed)").c_str() : "");
  // Without the flush, lines sent to a pipe or file would wait in the buffer while the next
  // measurement runs.
  std::fflush(stdout);
}

// Seeds and measures one storage with one program; the figures by request, empty when it did not start.
std::map<std::string, LoadFigures> RunOne(const std::string& label, const Program& program, const std::string& db,
                                          const Settings& settings) {
  std::map<std::string, LoadFigures> figures;
  // The process id separates drivers running at the same time, and the label's hash separates the
  // programs within one run without putting characters such as '/' into the folder name.
  std::string dir = std::filesystem::temp_directory_path() / ("quibbo-bench-" + std::to_string(getpid()) + "-" +
                                                              std::to_string(std::hash<std::string>()(label)));
  std::filesystem::create_directories(dir);
  // The destructor stops the server on the early returns below. Those returns also leave the
  // folder in place, so the log named in the message can still be read.
  Server server;
  if (!StartServer(server, program, dir, db, settings)) {
    std::printf("%s: the server did not start (see %s/server.log)\n", label.c_str(), dir.c_str());
    return figures;
  }
  // The sign-up needs its own client, because Client() sets a session token and there is none
  // before this reply.
  HttpClient signup(server.port);
  signup.SetHeader("X-Parse-Application-Id", "quibbo");
  auto reply = signup.Post("/parse/users", std::string(R"({"username":"bench","password":"bench"})"));
  if (reply.status != 201) {
    std::printf("%s: sign-up failed: %d %s %s\n", label.c_str(), reply.status, reply.error.c_str(),
                reply.body.c_str());
    return figures;
  }
  bench_backend::Target target{server.port, reply.Json().value("sessionToken", ""), settings.clientReceiveBuffer,
                               server.pid};
  std::vector<std::string> artists;
  {
    // Artists are created one after the other on a single connection, outside the measured runs.
    // Their ids must be complete before the doodles, whose pointers pick one by i %
    // artists.size().
    auto owner = Client(target);
    for (int a = 0; a < settings.artists; ++a) {
      nlohmann::json artist = {{"nickName", "artist " + std::to_string(a)}, {"artPlays", 0}, {"artPoint", 0}};
      artists.push_back(CreatedId(owner->Post("/parse/classes/Artist", artist)));
    }
  }
  // Sized in advance so that each client thread writes only the slot of its own request index.
  // With no reallocation and no shared slot, the vector needs no lock; Drive's join makes the ids
  // visible here.
  std::vector<std::string> doodles(static_cast<std::size_t>(settings.doodles));
  figures["create"] = bench_backend::Drive(target, settings.clients, settings.doodles,
                                           [&](HttpClient& http, int i) {
                                             auto reply = http.Post("/parse/classes/Doodle", Doodle(i, artists));
                                             doodles[static_cast<std::size_t>(i)] = CreatedId(reply);
                                             return reply.status == 201;
                                           });
  Report(label, "create", figures["create"], " (" + std::to_string(settings.doodles) + " doodles)");
  // Runs after the creates and before the reads, and only for PostgreSQL, since `db` is empty for
  // SQLite.
  if (!db.empty()) Analyze(db);

  const std::string hot = doodles[0];
  // The lost count is a difference of two readings, so it does not rely on the counter starting at
  // zero.
  auto before = Client(target)->Get("/parse/classes/Doodle/" + hot).Json().value("plays", -1);
  figures["hot increment"] =
      bench_backend::Drive(target, settings.clients, settings.increments, [&](HttpClient& http, int) {
        return http.Put("/parse/classes/Doodle/" + hot,
                        std::string(
                            R"({"plays":{"__op":"Increment","amount":1},"hot":{"__op":"Increment","amount":1}})"))
                   .status == 200;
      });
  auto after = Client(target)->Get("/parse/classes/Doodle/" + hot).Json().value("plays", -1);
  // With 20000 increments and `plays` going from 0 to 19990, 10 are lost. An increment that failed
  // without being applied counts here as well.
  int lost = settings.increments - (after - before);
  Report(label, "hot increment", figures["hot increment"], ", lost " + std::to_string(lost));
  figures["hot increment"].failures += lost;

  const std::string where = UrlEncode(R"({"ver":{"$lte":1.5},"lang":{"$ne":1}})");
  auto quiz = [&](HttpClient& http, int i) {
    // Gives 0 to 1000. As 37 and 1001 share no factor, any 1001 consecutive requests use each skip
    // once; request 28 gives 1036 % 1001 = 35.
    int skip = (i * 37) % 1001;
    auto reply = http.Get("/parse/classes/Doodle?where=" + where +
                          "&order=-hot&limit=20&skip=" + std::to_string(skip) + "&include=artistObj");
    // The size check makes a 200 answer with next to nothing in it, such as an empty result list,
    // count as failed.
    return reply.status == 200 && reply.body.size() > 100;
  };
  figures["solo-quiz query"] = bench_backend::Drive(target, settings.clients, settings.queries, quiz);
  Report(label, "solo-quiz query", figures["solo-quiz query"]);
  if (settings.queryRate > 0) {
    // References into a std::map stay valid when other keys are added, so this one can be assigned
    // and then reported.
    auto& paced = figures["solo-quiz query, paced"];
    paced = bench_backend::Drive(target, settings.clients, settings.queries, quiz, settings.queryRate);
    Report(label, "solo-quiz query, paced", paced, " (offered " + std::to_string(settings.queryRate) + "/s)");
  }

  figures["fetch"] = bench_backend::Drive(target, settings.clients, settings.fetches, [&](HttpClient& http, int i) {
    // Strides through the ids instead of reading neighbours: with 100000 doodles, request 1 reads
    // slot 7919 and request 13 slot 2947. The client threads only read the vector here.
    const auto& id = doodles[static_cast<std::size_t>(i * 7919) % doodles.size()];
    return http.Get("/parse/classes/Doodle/" + id).status == 200;
  });
  Report(label, "fetch", figures["fetch"]);
  // The server is stopped before its folder is removed, so it no longer has its data files or log
  // in use.
  server.process.Stop(std::chrono::seconds(20));
  std::error_code ec;
  // The error_code overload reports a failed removal there instead of throwing, so the figures are
  // still returned.
  std::filesystem::remove_all(dir, ec);
  return figures;
}

// Rounds to the nearest whole number for values of zero or more, then inserts commas from the
// right: 1234567 gets one at position 4, then one at 1, giving 1,234,567. Three digits or fewer
// stay as they are.
std::string Thousands(double value) {
  std::string digits = std::to_string(static_cast<long long>(value + 0.5));
  for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(static_cast<std::size_t>(i), ",");
  return digits;
}

// Formats one table cell. The hot increment row states its lost count even when it is 0, while the
// other rows mention failures only when there are some.
std::string Cell(const LoadFigures& f, const std::string& request) {
  char text[160];
  std::snprintf(text, sizeof text, "%s/s, median %.1f ms, p99 %.1f ms, %s us CPU", Thousands(f.rate).c_str(), f.p50,
                f.p99, Thousands(f.cpuPerRequest).c_str());
  std::string out = text;
  if (request == "hot increment") out += f.failures ? ", " + std::to_string(f.failures) + " lost" : ", 0 lost";
  else if (f.failures) out += ", " + std::to_string(f.failures) + " failed";
  return out;
}

// | request | storage: program | ... | with one row per request.
void PrintTable(const std::string& storage, const Settings& settings,
                const std::vector<std::map<std::string, LoadFigures>>& runs) {
  std::printf("\n| request (%s, server on CPUs %s%s) |", storage.c_str(), settings.serverCpus.c_str(),
              settings.clientReceiveBuffer > 0
                  ? (", clients' SO_RCVBUF " + std::to_string(settings.clientReceiveBuffer)).c_str()
                  : "");
  for (const auto& program : settings.servers) std::printf(" %s |", program.label.c_str());
  std::printf("\n|---|");
  // One separator per program, after the one for the request column. Headings follow `servers` and
  // cells follow `runs`, so both must have the same length and order.
  for (std::size_t i = 0; i < settings.servers.size(); ++i) std::printf("---|");
  std::printf("\n");
  for (const char* request : kRequests) {
    std::printf("| %s |", request);
    for (const auto& run : runs) {
      // A program that did not start has an empty map and shows "-" in each row; the paced row
      // does so whenever no query rate was given.
      auto it = run.find(request);
      std::printf(" %s |", it == run.end() ? "-" : Cell(it->second, request).c_str());
    }
    std::printf("\n");
  }
  std::fflush(stdout);
}

// main passes this text to printf as the format, with the program name as its only argument, so a
// literal percent sign added here must be doubled.
const char* kUsage =
    "usage: %s [--storage sqlite|postgres|both] [--doodles N] [--artists N] [--increments N]\n"
    "       [--queries N] [--fetches N] [--clients N] [--threads N[,N...]] [--server [LABEL=]PATH[,...]]\n"
    "       [--query-rate N] [--server-cpus LIST] [--client-cpus LIST] [--client-rcvbuf BYTES]\n"
    "Seeds quibbo-server on loopback with N doodles (default 100000, from --clients 50 clients)\n"
    "and measures the create, hot increment, solo-quiz query and fetch requests, then prints\n"
    "one table per storage with a column per server program (several, comma-separated, run\n"
    "one after the other: compare builds in one run). --threads passes the server's --threads\n"
    "(default: the server's own default); a list runs each program with each count in turn, as\n"
    "columns LABEL tN. --server-cpus runs the server under taskset -c LIST\n"
    "(default: every CPU this driver may use);\n"
    "--client-cpus keeps the clients on LIST. --increments (20000), --queries (10000) and\n"
    "--fetches (50000) bound the requests. --query-rate N also sends the solo-quiz query at N\n"
    "per second (open loop, --queries of them over the --clients connections) and counts each\n"
    "latency from the request's due time, so that a server falling behind shows its queue.\n"
    "--client-rcvbuf sets the clients' socket receive buffer (SO_RCVBUF, before the connect;\n"
    "default: the kernel's, the middle value of net.ipv4.tcp_rmem, which the query's answers fill).\n";

// Returns false for a help request, an unknown option, an option without a value or a number out
// of range; main then prints the usage. The two maps hold pointers to the targets, so a new number
// or text option needs only an entry there, and a repeated option keeps its last value.
bool ParseArguments(int argc, char** argv, Settings& settings) {
  std::map<std::string, int*> numbers = {
      {"--doodles", &settings.doodles},       {"--artists", &settings.artists},
      {"--increments", &settings.increments}, {"--queries", &settings.queries},
      {"--fetches", &settings.fetches},       {"--clients", &settings.clients},
      {"--query-rate", &settings.queryRate},  {"--client-rcvbuf", &settings.clientReceiveBuffer}};
  std::string threads;
  std::map<std::string, std::string*> texts = {{"--storage", &settings.storage},
                                               {"--threads", &threads},
                                               {"--server-cpus", &settings.serverCpus},
                                               {"--client-cpus", &settings.clientCpus}};
  std::string servers;
  for (int i = 1; i < argc; ++i) {
    std::string name = argv[i];
    if (name == "--help" || name == "-h" || i + 1 >= argc) return false;
    std::string value = argv[++i];
    if (numbers.count(name)) {
      *numbers[name] = std::atoi(value.c_str());
    } else if (texts.count(name)) {
      *texts[name] = value;
    } else if (name == "--server") {
      servers = value;
    } else {
      return false;
    }
  }
  // Without --threads the list is a single 0, which makes one run per program and passes no
  // --threads to the server.
  std::vector<int> threadCounts = threads.empty() ? std::vector<int>{0} : bench_backend::ParseNumberList(threads);
  // The minimum of one is needed later: RunOne reads doodles[0], and both the artist and the fetch
  // index take a remainder by the list's size. A thread list that could not be parsed arrives here
  // empty.
  if (settings.doodles < 1 || settings.artists < 1 || settings.clients < 1 || settings.queryRate < 0 ||
      settings.clientReceiveBuffer < 0 || threadCounts.empty())
    return false;
  // An unpinned server may use every core this driver may, not the clients' few.
  if (settings.serverCpus.empty()) settings.serverCpus = bench_backend::CurrentCpus();
  if (servers.empty()) servers = "ours=" + DefaultServer();
  std::stringstream list(servers);
  // Each entry is split at its first '='; without one, the path is also the label. For example,
  // old=/a/s,/b/s with --threads 2,4 gives the columns "old t2", "old t4", "/b/s t2" and "/b/s
  // t4".
  for (std::string entry; std::getline(list, entry, ',');) {
    auto eq = entry.find('=');
    std::string label = eq == std::string::npos ? entry : entry.substr(0, eq);
    std::string path = eq == std::string::npos ? entry : entry.substr(eq + 1);
    for (int count : threadCounts) {
      if (count < 0) return false;
      std::string column = threadCounts.size() > 1 ? label + " t" + std::to_string(count) : label;
      settings.servers.push_back({column, path, count});
    }
  }
  return true;
}

// Runs the programs one after the other, so they do not compete for the machine, and asks for a
// new database for each PostgreSQL run. A result is added even when a server did not start, which
// keeps the columns aligned.
void RunStorage(const std::string& storage, const Settings& settings) {
  std::vector<std::map<std::string, LoadFigures>> runs;
  for (const auto& program : settings.servers) {
    std::string db;
    if (storage == "postgres") {
      db = quibbo::testing::PostgresCluster::Shared().NewDatabase();
    }
    runs.push_back(RunOne(storage + " " + program.label, program, db, settings));
  }
  PrintTable(storage, settings, runs);
}

}  // namespace

int main(int argc, char** argv) {
  Settings settings;
  if (!ParseArguments(argc, argv, settings)) {
    std::printf(kUsage, argv[0]);
    // strcmp gives 0 on a match, so the exit code is 0 when the first argument is --help or -h,
    // and 2 for other rejected arguments.
    return argc > 1 && std::strcmp(argv[1], "--help") && std::strcmp(argv[1], "-h") ? 2 : 0;
  }
  bool sqlite = settings.storage == "sqlite" || settings.storage == "both";
  bool postgres = settings.storage == "postgres" || settings.storage == "both";
  if (postgres) {
    // Started before the clients are pinned: the database runs where the machine puts it.
    auto& cluster = quibbo::testing::PostgresCluster::Shared();
    if (!cluster.Error().empty()) {
      std::printf("postgres: %s\n", cluster.Error().c_str());
      return 1;
    }
  }
  // Must follow ParseArguments, which reads the CPUs available to the server while the driver is
  // still unpinned. The client threads start later and inherit the mask. A list that cannot be
  // parsed is empty, so PinTo fails and the run ends here.
  if (!settings.clientCpus.empty() && !bench_backend::PinTo(bench_backend::ParseNumberList(settings.clientCpus))) {
    std::printf("cannot keep the clients on CPUs %s\n", settings.clientCpus.c_str());
    return 2;
  }
  if (sqlite) RunStorage("sqlite", settings);
  if (postgres) RunStorage("postgres", settings);
  return 0;
}
