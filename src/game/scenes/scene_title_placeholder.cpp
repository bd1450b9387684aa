/*
 * Runs a reduced title without buttons: Start prepares sound, generator and labels, and Update
 * polls the account and refreshes the status card. Once the account is ready, Connect runs a
 * single time, guarded by connectAsked_. That flag also goes into TitleStatus::Read, where it
 * turns a missing connection from waiting into failed.
 */
#include "game/scenes/scene_title_placeholder.h"

#include <chrono>
#include <ctime>

#include "engine/behaviour.h"
#include "engine/device.h"
#include "engine/log.h"
#include "engine/ui/ui_canvas.h"
#include "game/backend/nc_user.h"
#include "game/frame/game.h"
#include "game/frame/rand.h"
#include "game/match/online_manager.h"
#include "game/scenes/server_settings.h"
#include "game/scenes/service_objects.h"
#include "game/scenes/title_placeholder_layout.h"
#include "game/sound/sound_manager.h"

namespace quibbo {
namespace {

// The local date and time in 100-nanosecond ticks since the year 1, cut to 32 bits.
std::int32_t LocalTicks() {
  constexpr std::int64_t kTicksAtUnixEpoch = 621355968000000000;
  auto now = std::chrono::system_clock::now();
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  auto ticks = std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>>(
                   now.time_since_epoch())
                   .count();
  // Local time is UTC plus the zone's offset: at UTC-5 tm_gmtoff is -18000, which takes
  // 180000000000 ticks away.
  std::int64_t localTicks = kTicksAtUnixEpoch + ticks + static_cast<std::int64_t>(local.tm_gmtoff) * 10000000;
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(localTicks & 0xFFFFFFFF));
}

class SceneTitlePlaceholder : public engine::Behaviour {
 public:
  explicit SceneTitlePlaceholder(TitlePlaceholderParts parts) : parts_(parts) {}

 protected:
  void Start() override {
    GetWorld().Time().SetTargetFrameRate(60);
    Rand::global.SetSeed(LocalTicks(), 0);
    if (SoundManager* sound = SoundManager::Create()) sound->MusicPlay(Music::LosePower, false, 0.85f);
    parts_.version->text = "v" + engine::Device().appVersion;
    parts_.server->text = "サーバー " + ServerSettings::Url();
    Game::mode = Game::Mode::None;
    engine::LogInfo("title started");
    // Shows and logs a status at once, so the rows are not blank before the first Update.
    Show(TitleStatus::Read(connectAsked_));
  }

  void Update() override {
    Rand::I();  // the generator's state depends on the time spent here
    // connectAsked_ is tested first, so after the one attempt a lost connection is not taken up
    // again here.
    if (!connectAsked_ && NCUser::I && NCUser::I->ready) Connect();
    TitleStatus status = TitleStatus::Read(connectAsked_);
    // Compared with the previous frame's count, so the sound marks an arrival and a departure
    // stays silent.
    if (status.actives > lastActives_) {
      if (SoundManager* sound = SoundManager::I()) sound->SoundPlay(SE::OK, 0.2f);
    }
    lastActives_ = status.actives;
    Show(status);
  }

 private:
  // A connection kept from before this load (mode None) is used as it is.
  void Connect() {
    // Set before the early return, so a kept connection also ends the polling in Update.
    connectAsked_ = true;
    OnlineManager* online = OnlineManager::I();
    if (!online || online->Pun().Client().State() != net::rooms::ClientState::Disconnected) return;
    Game::mode = Game::Mode::None;
    online->Connect();
  }

  void Show(const TitleStatus& status) {
    ShowTitleStatus(parts_, status);
    // The widgets are refreshed on every call, the log only when something differs from shown_.
    if (status == shown_) return;
    shown_ = status;
    engine::LogInfo("title status: " + status.LogLine());
  }

  TitlePlaceholderParts parts_;
  bool connectAsked_ = false;
  int lastActives_ = 0;
  // No real status has -1 actives, so the first comparison in Show always differs and is logged.
  TitleStatus shown_{ServiceStep::Waiting, ServiceStep::Waiting, ServiceStep::Waiting, -1};
};

}  // namespace

void BuildSceneTitlePlaceholder(engine::World& world) {
  engine::UiCanvas& canvas = engine::UiCanvas::Ensure(world);
  TitlePlaceholderParts parts = BuildTitlePlaceholderLayout(canvas.GetObject());
  EnsureServiceObjects(world);
  // Carries the same object name as the full title's controller.
  world.CreateObject("SceneTitle").AddComponent<SceneTitlePlaceholder>(parts);
}

}  // namespace quibbo
