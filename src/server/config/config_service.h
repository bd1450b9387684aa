// GET /config: the remote configuration the game fetches. Every key with its
// value and type, an ETag of the file's content (If-None-Match answers 304) and
// per-installation throttling (429 with the time until which it holds). The
// installation is the "X-Quibbo-Installation" header or the "installation"
// query parameter, else the peer's address.
// Register() before the listener starts; the handler is thread-safe.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/status.h"
#include "server/config/config_store.h"
#include "server/config/fetch_throttle.h"
#include "server/http/router.h"

namespace server::config {

struct Settings {
  std::string file;    // the operator's JSON file
  int fetchLimit = 5;  // fetches per installation and window; 0 turns it off
  // Fetches per peer address and window, whatever installations it names:
  // the installation id is the client's choice. 0 turns it off.
  int addressFetchLimit = 20;
  std::chrono::seconds window{60};
  Logger log;  // empty: the server's log
};

class ConfigService {
 public:
  explicit ConfigService(const Settings& settings);

  base::Status Load() { return store_.Load(); }
  // Re-reads the file now (SIGHUP); a file that does not parse is logged and refused.
  void Reload() {
    store_.RequestReload();
    store_.Current();
  }

  http::Response Handle(const http::Request& request, const http::RequestContext& context);

  // The integer value of `key` in the configuration served now and, when it
  // differs, the one served before the last change (devices may still hold
  // that); a missing key counts as 0.
  std::vector<std::int64_t> RecentIntegers(const std::string& key);

 private:
  ConfigStore store_;
  FetchThrottle throttle_;
  FetchThrottle addressThrottle_;
  std::mutex recentMutex_;
  std::shared_ptr<const Snapshot> seen_;      // the snapshot last looked at
  std::shared_ptr<const Snapshot> previous_;  // the one before it
};

// Loads the file and adds the /config route. With a file that does not load the
// route is not added and the error says why.
base::Result<std::shared_ptr<ConfigService>> Register(http::Router& router, const Settings& settings);

}  // namespace server::config
