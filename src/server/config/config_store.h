// The remote configuration file as served: the last good values, their ETag and
// the encoded answer body. Re-reads the file when its modification time or size
// changes, or after RequestReload() (SIGHUP); a file that does not parse is
// refused with a log line and the last good values stay.
// Thread-safe: request handlers on every I/O thread call Current().
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "base/status.h"
#include "net/remote_config/config_value.h"
#include "server/log.h"

namespace server::config {

using Logger = std::function<void(LogLevel, std::string_view)>;

struct Snapshot {
  net::remote_config::ConfigValues values;
  std::string etag;  // quoted, as sent in the ETag header
  std::string body;  // the 200 answer
};

// The ETag of a file's content: a quoted hex digest, equal contents equal tags.
std::string ContentTag(std::string_view content);

class ConfigStore {
 public:
  ConfigStore(std::string path, Logger log);

  // Reads the file now; on failure the last good values stay.
  base::Status Load();

  // The values to serve, reloading first when the file changed or a reload was asked for.
  // Null only when no file has ever loaded.
  std::shared_ptr<const Snapshot> Current();

  // Asks for a reload at the next Current(); safe from a signal handler.
  void RequestReload() { reloadRequested_.store(true); }

  const std::string& Path() const { return path_; }

 private:
  struct Stamp {
    long long mtimeNs = -1;
    long long size = -1;
    bool operator==(const Stamp&) const = default;
  };
  Stamp ReadStamp() const;
  base::Status LoadLocked(const Stamp& stamp);

  std::string path_;
  Logger log_;
  std::mutex mutex_;
  Stamp tried_;  // the file state last attempted, good or bad, so a bad file is logged once
  std::shared_ptr<const Snapshot> current_;
  std::atomic<bool> reloadRequested_{false};
};

}  // namespace server::config
