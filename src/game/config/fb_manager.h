// The long-lived remote configuration service object: once per launch it checks
// the client's dependencies, fetches (cache expiration one minute), activates
// and hands over to FbRemoteConfig.FetchComplete; failures open the
// remote-configuration error panel, whose button retries.
// States: created -> initialising -> fetching -> ready | failed.
// Main thread only; the client's completions arrive through its Dispatch().
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "net/remote_config/remote_config_client.h"

namespace quibbo {

class FbManager {
 public:
  // The single instance, set by the first Start().
  static FbManager* I;

  explicit FbManager(net::remote_config::Client& client);
  ~FbManager();
  FbManager(const FbManager&) = delete;
  FbManager& operator=(const FbManager&) = delete;

  // When the service object starts. False when a manager already lives: the caller
  // removes this copy (one that came with a later scene load) and nothing is fetched.
  bool Start();
  // Checks the dependencies, then fetches; does nothing once they are available.
  void Initialise();
  // Logs, remembers `callback` and asks the client for the values.
  void Fetch(std::function<void()> callback);

  bool ready() const { return ready_; }
  net::remote_config::DependencyStatus dependencyStatus = net::remote_config::DependencyStatus::UnavailableOther;
  std::function<void()> fetchCallback;

  // The reason text of a fetch that neither succeeded nor was throttled ("" for those).
  static std::string FailureText(net::remote_config::TaskState task, const net::remote_config::FetchInfo& info);

 private:
  void OnDependencies(net::remote_config::DependencyStatus status);
  void OnFetchDone(net::remote_config::TaskState task);
  void RunFetchCallback();
  // Wraps a completion so that it does nothing once this manager is gone.
  std::function<void()> WhileAlive(std::function<void()> action);

  net::remote_config::Client& client_;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
  bool ready_ = false;
};

}  // namespace quibbo
