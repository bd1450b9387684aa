// quibbo-server: the backend, rooms, remote configuration, health and metrics
// on one port.
#include <CLI/CLI.hpp>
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
#include "server/http/http_server.h"
#include "server/http/router.h"
#include "server/log.h"
#include "server/rooms/room_options.h"
#include "server/rooms/room_service.h"
#include "server/server_options.h"

namespace {

// A bad command line, as quibbo-tool answers one: one line and this status.
constexpr int kUsageExit = 2;

std::shared_ptr<server::backend::Storage> OpenStorage(const server::ServerOptions& options) {
  std::error_code ec;
  std::filesystem::create_directories(options.dataDir, ec);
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

int Serve(const server::ServerOptions& options, const server::rooms::RoomSettings& roomSettings,
          int passwordIterations) {
  auto storage = OpenStorage(options);
  if (!storage) return 1;

  // Each service adds its routes here, one line each.
  server::http::Router router;
  server::health::Register(router);
  server::backend::Register(router, storage, {options.appId, passwordIterations});
  server::rooms::RoomSettings roomsSettings = roomSettings;
  roomsSettings.ioThreads = options.threads;
  auto rooms = server::rooms::Register(router, roomsSettings);
  if (options.remoteConfig.empty()) {
    std::fprintf(stderr, "no remote configuration beside the program; pass --remote-config FILE\n");
    return 1;
  }
  auto config = server::config::Register(router, {options.remoteConfig, options.configFetchLimit,
                                                  std::chrono::seconds(options.configFetchWindowSeconds), {}});
  if (!config) {
    std::fprintf(stderr, "cannot load the remote configuration %s: %s\n", options.remoteConfig.c_str(),
                 config.Error().message.c_str());
    return 1;
  }

  server::http::HttpServer httpServer(router, options.threads);
  server::config::HangupReload configReload(httpServer.Io(), *config);
  httpServer.OnStop([&configReload, rooms] {
    configReload.Cancel();
    rooms->Shutdown();
  });
  base::Status listening = httpServer.Listen(options.listen);
  if (!listening) {
    std::fprintf(stderr, "cannot listen on %s: %s\n", options.listen.c_str(),
                 listening.Error().message.c_str());
    return 1;
  }
  auto endpoint = httpServer.LocalEndpoint();
  std::string address = endpoint.address().is_v6() ? "[" + endpoint.address().to_string() + "]"
                                                   : endpoint.address().to_string();
  std::printf("listening on %s:%u\n", address.c_str(), static_cast<unsigned>(endpoint.port()));
  std::fflush(stdout);
  httpServer.Run();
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
  app.add_option("--db", options.db, "storage: sqlite:PATH or postgresql://... (default: SQLite in the data folder)");
  app.add_option("--app-id", options.appId, "application id clients must send")->capture_default_str();
  app.add_option("--threads", options.threads, "I/O threads")
      ->check(CLI::Range(1, 256))
      ->capture_default_str();
  app.add_option("--remote-config", options.remoteConfig,
                 "remote configuration file served at /config (SIGHUP re-reads it)")
      ->capture_default_str();
  app.add_option("--config-fetch-limit", options.configFetchLimit,
                 "configuration fetches per installation and window (0: no limit)")
      ->check(CLI::NonNegativeNumber)
      ->capture_default_str();
  app.add_option("--config-fetch-window", options.configFetchWindowSeconds, "seconds of the fetch window")
      ->check(CLI::Range(1, 86400))
      ->capture_default_str();
  std::string grantModerator;
  app.add_option("--grant-moderator", grantModerator,
                 "give USERNAME the moderator role in the storage and exit (works while a server runs)");
  int passwordIterations = server::backend::kDefaultPasswordIterations;
  app.add_option("--password-iterations", passwordIterations, "PBKDF2 rounds for new password hashes")
      ->check(CLI::Range(10000, 10000000))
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
  if (!grantModerator.empty()) return GrantModerator(options, grantModerator);
  return Serve(options, roomSettings, passwordIterations);
}
