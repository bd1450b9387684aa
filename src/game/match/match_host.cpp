#include "game/match/match_host.h"

#include "engine/log.h"
#include "game/storage/kv_save_data.h"

namespace quibbo {
namespace {

class LoggingMatchHost : public MatchHost {
 public:
  void CreateSoundService() override {}
  void PlayConnecting() override { engine::LogDebug("MatchHost: sound DataAnalys"); }
  void PlayPlayerEntered() override { engine::LogDebug("MatchHost: sound OK"); }
  void StopSoundEffects() override { engine::LogDebug("MatchHost: sound effects stopped"); }
  void ShowRoomError(net::rooms::DisconnectCause cause, std::function<void()> next) override {
    engine::LogWarning(std::string("MatchHost: room-service error panel, ") +
                       net::rooms::DisconnectCauseName(cause));
    // Without a panel to press, go on at once, as its button would.
    if (next) next();
  }
  std::string MyArtistID() override { return KvSaveData::GetString("artistID", ""); }
  std::string MyNickName() override { return KvSaveData::GetString("name", ""); }
};

std::shared_ptr<MatchHost>& HostSlot() {
  static std::shared_ptr<MatchHost> host = std::make_shared<LoggingMatchHost>();
  return host;
}

}  // namespace

MatchHost& CurrentMatchHost() {
  return *HostSlot();
}

void SetMatchHost(std::shared_ptr<MatchHost> host) {
  HostSlot() = host ? std::move(host) : std::make_shared<LoggingMatchHost>();
}

}  // namespace quibbo
