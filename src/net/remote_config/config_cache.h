// The client's state on disk, one JSON file in the cache folder: the fetched and
// the active values, the ETag of the fetched ones, the last fetch information
// and the installation id. Written whole through a temporary file and a rename,
// so a crash leaves the old state or the new one.
// Not thread-safe: the client uses it from the main thread only.
#pragma once

#include <string>

#include "base/status.h"
#include "net/remote_config/config_value.h"
#include "net/remote_config/fetch_info.h"

namespace net::remote_config {

struct CacheState {
  ConfigValues fetched;
  bool hasFetched = false;
  std::string fetchedEtag;
  ConfigValues active;
  FetchInfo info;
  std::string installationId;
};

class ConfigCache {
 public:
  explicit ConfigCache(std::string folder);

  // The stored state; a missing or unreadable file gives a fresh state (and an error text).
  CacheState Load(std::string* error) const;
  base::Status Save(const CacheState& state) const;
  // Ok when the folder exists (it is created) and a file can be written in it.
  base::Status CheckWritable() const;

  std::string FilePath() const { return folder_ + "/remote-config-cache.json"; }

 private:
  std::string folder_;
};

}  // namespace net::remote_config
