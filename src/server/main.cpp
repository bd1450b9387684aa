// quibbo-server: the backend, rooms, remote configuration, health and metrics
// on one port.
#include <sched.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "base/paths.h"
#include "server/backend/backend_service.h"
#include "server/backend/storage.h"
#include "server/config/config_service.h"
#include "server/config/hangup_reload.h"
#include "server/health/health_routes.h"
#include "server/http/cross_origin.h"
#include "server/http/http_server.h"
#include "server/http/router.h"
#include "server/log.h"
#include "server/rooms/room_options.h"
#include "server/rooms/room_service.h"
#include "server/server_options.h"

namespace {

// A bad command line, as quibbo-tool answers one: one line and this status.
constexpr int kUsageExit = 2;

// The cores this process may run on: taskset and cgroup CPU sets count, the
// machine's other cores do not.
int AvailableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  int cores = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 0;
  if (cores < 1) cores = static_cast<int>(std::thread::hardware_concurrency());
  return cores;
}

// The default I/O threads (and storage connections): one per core, and at
// least 4, since an SQLite read blocks its thread while the page comes from the
// disk (on one core, reading from the disk, 1 and 2 threads served a fifth and
// three fifths of the quiz queries that 4 did). With PostgreSQL at least 8:
// each call holds its thread over its round trips, and on one core 8 threads
// served a fifth to four fifths more creates and queries than 4 (16 added
// little and slowed the increments).
// The rooms' own threads make no storage calls and take the SQLite rule.
int DefaultThreads(bool postgres) { return std::clamp(AvailableCores(), postgres ? 8 : 4, 256); }

std::shared_ptr<server::backend::Storage> OpenStorage(const server::ServerOptions& options) {
  std::error_code ec;
  // A folder the server makes is its own: the database in it holds credentials.
  if (std::filesystem::create_directories(options.dataDir, ec) && !ec) {
    std::filesystem::permissions(options.dataDir, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, ec);
  }
  if (ec) {
    std::fprintf(stderr, "cannot create data folder %s: %s\n", options.dataDir.c_str(), ec.message().c_str());
    return nullptr;
  }
  auto storage = server::backend::OpenStorage(options.db, options.dataDir, options.threads);
  if (!storage) {
    std::fprintf(stderr, "cannot open the storage (see the log above)\n");
    return nullptr;
  }
  return std::move(*storage);
}

// Works beside a running server on the same storage: roles are read per request.
int GrantModerator(const server::ServerOptions& options, const std::string& username) {
  // Finds the storage through the same --db and --data-dir options as Serve, so both must be given
  // the values the running server uses.
  auto storage = OpenStorage(options);
  if (!storage) return 1;
  auto granted = server::backend::GrantModerator(*storage, username);
  if (!granted) {
    std::fprintf(stderr, "cannot grant the moderator role to %s: %s\n", username.c_str(),
                 granted.Error().message.c_str());
    return 1;
  }
  std::printf("%s is a moderator now\n", username.c_str());
  return 0;
}

// The access log writes a line per request: while the server runs, the lines
// that come during another thread's write go out with it (base/log.h).
struct BufferedLog {
  BufferedLog() { base::SetLogBuffered(true); }
  ~BufferedLog() { base::SetLogBuffered(false); }
};

int Serve(const server::ServerOptions& options, const server::rooms::RoomSettings& roomSettings,
          server::backend::BackendSettings backendSettings) {
  BufferedLog log;
  auto storage = OpenStorage(options);
  if (!storage) return 1;

  // Each service adds its routes here, one line each.
  server::http::Router router;
  server::health::Register(router);
  server::rooms::RoomSettings roomsSettings = roomSettings;
  roomsSettings.ioThreads = options.roomThreads;
  auto rooms = server::rooms::Register(router, roomsSettings);
  if (options.remoteConfig.empty()) {
    std::fprintf(stderr, "no remote configuration beside the program; pass --remote-config FILE\n");
    return 1;
  }
  auto config = server::config::Register(router, {options.remoteConfig,
                                                  options.configFetchLimit,
                                                  options.configAddressFetchLimit,
                                                  std::chrono::seconds(options.configFetchWindowSeconds),
                                                  {}});
  if (!config) {
    std::fprintf(stderr, "cannot load the remote configuration %s: %s\n", options.remoteConfig.c_str(),
                 config.Error().message.c_str());
    return 1;
  }
  backendSettings.appId = options.appId;
  // A like adds the configured step to a doodle's hot score.
  backendSettings.hotSteps = [service = *config] { return service->RecentIntegers("HotDelta"); };
  auto backendPools = server::backend::Register(router, storage, std::move(backendSettings));

  if (!options.allowedOrigins.empty()) {
    router.SetCrossOrigin(std::make_shared<server::http::CrossOrigin>(options.allowedOrigins));
  }
  server::http::HttpServer httpServer(router, options.threads);
  server::config::HangupReload configReload(httpServer.Io(), *config);
  httpServer.OnStop([&configReload, rooms] {
    configReload.Cancel();
    rooms->Shutdown();
  });
  httpServer.OnGraceOver([storage] { storage->Interrupt(); });
  base::Status listening = httpServer.Listen(options.listen);
  if (!listening) {
    std::fprintf(stderr, "cannot listen on %s: %s\n", options.listen.c_str(), listening.Error().message.c_str());
    return 1;
  }
  auto endpoint = httpServer.LocalEndpoint();
  std::string address = endpoint.address().is_v6() ? "[" + endpoint.address().to_string() + "]"
                                                   : endpoint.address().to_string();
  std::printf("listening on %s:%u\n", address.c_str(), static_cast<unsigned>(endpoint.port()));
  std::fflush(stdout);
  httpServer.Run();
  backendPools.Shutdown();  // before the I/O context and the storage go
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  base::SetLogTimestamps(true);
  server::ServerOptions options;
  options.dataDir = base::UserDataDir("quibbo-server");
  options.remoteConfig = base::FindShippedFile("remote-config.json");
  CLI::App app{"quibbo-server: the backend, rooms and remote configuration of Quibbo on one port"};
  app.add_option("--listen", options.listen, "address and port to listen on (port 0 picks a free one)")
      ->capture_default_str();
  app.add_option("--data-dir", options.dataDir, "folder for the server's files")->capture_default_str();
  app.add_option("--db", options.db,
                 "storage: sqlite:PATH or postgresql://... (default: SQLite in the data folder)");
  app.add_option("--app-id", options.appId, "application id clients must send")->capture_default_str();
  auto* threads = app.add_option("--threads", options.threads,
                                 "I/O threads and storage connections (default: the cores the server may run on, "
                                 "at least 4, with PostgreSQL at least 8)")
                      ->check(CLI::Range(1, 256));
  app.add_option("--allow-origin", options.allowedOrigins,
                 "web origin (https://host[:port]) whose pages may call the server; repeatable, * for any");
  app.add_option("--remote-config", options.remoteConfig,
                 "remote configuration file served at /config (SIGHUP re-reads it)")
      ->capture_default_str();
  app.add_option("--config-fetch-limit", options.configFetchLimit,
                 "configuration fetches per installation and window (0: no limit)")
      ->check(CLI::NonNegativeNumber)
      ->capture_default_str();
  app.add_option(
         "--config-address-fetch-limit", options.configAddressFetchLimit,
         "configuration fetches per client address and window, whatever installations it names (0: no limit)")
      ->check(CLI::NonNegativeNumber)
      ->capture_default_str();
  app.add_option("--config-fetch-window", options.configFetchWindowSeconds, "seconds of the fetch window")
      ->check(CLI::Range(1, 86400))
      ->capture_default_str();
  std::string grantModerator;
  app.add_option("--grant-moderator", grantModerator,
                 "give USERNAME the moderator role in the storage and exit (works while a server runs)");
  server::backend::BackendSettings backend;
  app.add_option("--password-iterations", backend.passwordIterations, "PBKDF2 rounds for new password hashes")
      ->check(CLI::Range(10000, 10000000))
      ->capture_default_str();
  app.add_option("--hash-threads", backend.hashThreads, "threads that hash passwords (apart from the I/O threads)")
      ->check(CLI::Range(1, 64))
      ->capture_default_str();
  app.add_option("--hash-queue", backend.hashQueue, "requests that may wait for a hashing thread (more get 155)")
      ->check(CLI::Range(1, 100000))
      ->capture_default_str();
  app.add_option("--login-failures-per-name", backend.loginFailuresPerName,
                 "failed log-ins per user name in the window before 155 (0: no limit)")
      ->check(CLI::NonNegativeNumber)
      ->capture_default_str();
  app.add_option("--login-failures-per-address", backend.loginFailuresPerAddress,
                 "failed log-ins per client address in the window before 155 (0: no limit)")
      ->check(CLI::NonNegativeNumber)
      ->capture_default_str();
  app.add_option("--batch-limit", backend.batchLimit, "requests in one POST /parse/batch (more are refused)")
      ->check(CLI::Range(1, 1000))
      ->capture_default_str();
  long long sessionLifetime = backend.sessionLifetime.count();
  app.add_option("--session-lifetime", sessionLifetime, "seconds a session lasts after its log-in (then 209)")
      ->check(CLI::Range(1LL, 100LL * 365 * 24 * 3600))
      ->capture_default_str();
  int loginWindow = static_cast<int>(backend.loginFailureWindow.count());
  app.add_option("--login-failure-window", loginWindow, "seconds of the failed log-in window")
      ->check(CLI::Range(1, 86400))
      ->capture_default_str();
  server::rooms::RoomSettings roomSettings;
  server::rooms::AddRoomOptions(app, roomSettings);
  app.set_version_flag("--version", QUIBBO_VERSION);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == 0) return app.exit(e);  // --help, --version
    std::fprintf(stderr, "quibbo-server: %s\n", e.what());
    return kUsageExit;
  }
  if (std::string why = roomSettings.Inconsistency(); !why.empty()) {
    std::fprintf(stderr, "inconsistent room limits: %s\n", why.c_str());
    return kUsageExit;
  }
  options.roomThreads = threads->count() > 0 ? options.threads : DefaultThreads(false);
  if (threads->count() == 0) options.threads = DefaultThreads(server::backend::IsPostgres(options.db));
  if (!grantModerator.empty()) return GrantModerator(options, grantModerator);
  backend.loginFailureWindow = std::chrono::seconds(loginWindow);
  backend.sessionLifetime = std::chrono::seconds(sessionLifetime);
  return Serve(options, roomSettings, std::move(backend));
}
