/*
 * Ties the configuration client and its manager to one persistent scene object, from creation
 * through per-frame dispatch to teardown.
 */
#include "game/config/fb_service.h"

#include "engine/device.h"
#include "engine/object.h"
#include "game/config/fb_remote_config.h"

namespace quibbo {

FbService& FbService::Create(engine::World& world, const std::string& serverUrl) {
  return world.CreateObject(kObjectName).AddComponent<FbService>(serverUrl);
}

void FbService::Awake() {
  if (instance_ && instance_ != this) {
    GetObject().Destroy();
    return;
  }
  instance_ = this;
  GetObject().DontDestroyOnLoad();
  client_ = std::make_unique<net::remote_config::Client>(
      net::remote_config::Client::Options{serverUrl_, engine::DataDir(), std::chrono::seconds(10), {}});
  // The manager keeps a reference to the client, so the client must exist first and be destroyed
  // last, which the member order ensures.
  manager_ = std::make_unique<FbManager>(*client_);
  pump_ = GetWorld().Pumps().Add("remote config", [this] {
    if (!IsDestroyed()) client_->Dispatch();
  });
}

void FbService::Start() {
  if (!manager_->Start()) GetObject().Destroy();
}

void FbService::OnDestroy() {
  // The pump goes first because its callback uses this object and its client.
  pump_.Remove();
  if (instance_ != this) return;
  instance_ = nullptr;
  // The accessors must not read a client that is about to go.
  if (FbRemoteConfig::GetClient() == client_.get()) FbRemoteConfig::SetClient(nullptr);
}

}  // namespace quibbo
