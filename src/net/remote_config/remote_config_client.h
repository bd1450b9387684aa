// The game's remote configuration client: checks its dependencies, fetches the
// values from GET /config with a cache expiration, keeps the fetched and the
// active values (and the last fetch information) in its cache folder so that a
// start without network still has the last active values, activates on request
// and reads typed values by key. A missing key reads as 0, 0.0 and "".
// Threading: call everything from the main thread. HTTP runs on the client's own
// network thread; completions are queued and run by Dispatch(), which the game
// calls once per frame, so callbacks run on the main thread.
#pragma once

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "net/remote_config/config_cache.h"
#include "net/remote_config/config_value.h"
#include "net/remote_config/fetch_info.h"
#include "net/remote_config/http_get.h"
#include "net/remote_config/server_address.h"

namespace net::remote_config {

class Client {
 public:
  struct Options {
    std::string serverUrl;    // "http://host:port"
    std::string cacheFolder;  // where the values and fetch information are kept
    std::chrono::milliseconds timeout{10000};
    std::function<Clock::time_point()> now;  // empty: the system clock
  };

  explicit Client(Options options);
  ~Client();
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  // Valid server address and a writable cache folder; the answer comes through Dispatch().
  void CheckAndFixDependencies(std::function<void(DependencyStatus)> done);

  // Fetches unless values fetched less than `cacheExpiration` ago are at hand, or the
  // service throttles this installation. The outcome is in Info() when `done` runs.
  void Fetch(std::chrono::seconds cacheExpiration, std::function<void(TaskState)> done);

  // Makes the fetched values the active ones; true when the active values changed.
  bool Activate();

  const FetchInfo& Info() const { return state_.info; }
  ConfigValue GetValue(const std::string& key) const;
  std::vector<std::string> Keys() const;
  const std::string& InstallationId() const { return state_.installationId; }

  // Runs the completions that arrived since the last call.
  void Dispatch();

 private:
  Clock::time_point Now() const;
  void Post(std::function<void()> completion);
  void ApplyAnswer(const HttpGetResult& answer);
  void Fail(FetchFailureReason reason, std::string error);
  void SaveState();

  Options options_;
  std::optional<ServerAddress> address_;
  ConfigCache cache_;
  CacheState state_;

  boost::asio::io_context io_;
  boost::asio::executor_work_guard<boost::asio::io_context::executor_type> work_;
  std::thread network_;

  std::mutex queueMutex_;
  std::vector<std::function<void()>> queue_;
};

}  // namespace net::remote_config
