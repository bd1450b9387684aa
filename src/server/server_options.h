// The command-line settings of quibbo-server that services read at start.
// A plain value; read-only after start.
#pragma once

#include <string>
#include <vector>

namespace server {

struct ServerOptions {
  std::string listen = "127.0.0.1:5055";
  std::string dataDir;  // main sets the per-user data folder before reading the options
  // "sqlite:PATH" or "postgresql://..."; empty means an SQLite file in dataDir.
  std::string db;
  std::string appId = "quibbo";
  int threads = 4;      // I/O threads; main sets its default from the cores and the storage
  int roomThreads = 4;  // the room service's own threads: --threads, else by the cores alone
  // Web origins whose pages may call the server (cross-origin requests); "*" any.
  std::vector<std::string> allowedOrigins;
  // The remote configuration file served at /config (main sets the one shipped
  // beside the program), and its fetch throttling.
  std::string remoteConfig;
  int configFetchLimit = 5;
  int configAddressFetchLimit = 20;
  int configFetchWindowSeconds = 60;
};

}  // namespace server
