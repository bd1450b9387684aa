// The remote configuration's service object: owns the configuration client
// (pointed at the server address it is made with, its cache in the data folder) and the
// FbManager over it, pumps the client every frame so its completions run on
// the main thread, and starts the manager's check and fetch when it starts.
// Kept across scene loads; a second one removes itself. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/behaviour.h"
#include "engine/pumps.h"
#include "engine/world.h"
#include "game/config/fb_manager.h"
#include "net/remote_config/remote_config_client.h"

namespace quibbo {

class FbService : public engine::Behaviour {
 public:
  static constexpr const char* kObjectName = "FbManager";

  // The live service, or null.
  static FbService* I() { return instance_; }
  // Makes the service object in `world`, fetching from `serverUrl` ("http://host:port").
  static FbService& Create(engine::World& world, const std::string& serverUrl);

  explicit FbService(std::string serverUrl) : serverUrl_(std::move(serverUrl)) {}

  FbManager& Manager() { return *manager_; }
  net::remote_config::Client& Client() { return *client_; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  static inline FbService* instance_ = nullptr;

  std::string serverUrl_;
  std::unique_ptr<net::remote_config::Client> client_;
  std::unique_ptr<FbManager> manager_;
  engine::PumpRegistry::Registration pump_;
};

}  // namespace quibbo
