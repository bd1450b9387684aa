// The play scene on one device of a real match: a real quibbo-server on
// loopback, this process's OnlineManager joining a room the way the game does
// and loading the real "ScenePlay" (its players panel, banners, bubbles and
// panels), and other players as match peers whose properties a test writes as
// their devices would. The scene's time limit is 60 seconds; a test moves the
// match clock by writing the start time, never by waiting.
// Main test thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/world.h"
#include "game/backend/nc_client.h"
#include "game/backend/nc_host.h"
#include "game/backend/panel_nc_host.h"
#include "game/config/fb_remote_config.h"
#include "game/layouts/service_prefabs.h"
#include "game/layouts/widget_prefabs.h"
#include "game/match/no_play_to_quit.h"
#include "game/match/online_manager.h"
#include "game/match/player_property.h"
#include "game/match/turn_log.h"
#include "game/scenes/scene_play.h"
#include "game/scenes/scene_play_builder.h"
#include "game/scenes/server_settings.h"
#include "integration/match_fixture.h"
#include "support/scoped_host.h"

namespace quibbo::testing {

class PlaySceneTest : public MatchServerTest {
 protected:
  void SetUp() override {
    MatchServerTest::SetUp();
    NcClient::Reset();  // the backend client's pump belongs to this test's world
    FbRemoteConfig::themeListJp.clear();
    for (int i = 0; i < 24; ++i) FbRemoteConfig::themeListJp.push_back("おだい" + std::to_string(i));
    FbRemoteConfig::adjectiveListJp = {"あかい", "おおきな", "ちいさな", "ねむい", "はやい", "あおい"};
    RegisterServicePrefabs(world);
    RegisterWidgetPrefabs(world);
    RegisterScenePlay(world);
    world.RegisterScene("SceneTitle", [this](engine::World&) { ++titleLoads; });
    // Every service of the device at the test's server (the backend for the doodle source too).
    ASSERT_TRUE(ServerSettings::Apply("http://127.0.0.1:" + std::to_string(server.Port()), "quibbo"));
  }

  void TearDown() override {
    OnlineManager::serviceSettings = {};
    ASSERT_TRUE(ServerSettings::Apply(ServerSettings::kDefaultUrl, "quibbo"));
    FbRemoteConfig::themeListJp.clear();
    FbRemoteConfig::adjectiveListJp.clear();
    TurnLog::SetPath("");
    NcClient::Reset();
    MatchServerTest::TearDown();
  }

  // This process's device: connects, finds or creates a room and loads the play scene.
  ScenePlay& Device() {
    online = &OnlineManager::Create(world);
    online->Connect();
    EXPECT_TRUE(Run([&] { return ScenePlay::I() != nullptr; })) << "the play scene loads once in a room";
    return *ScenePlay::I();
  }

  PunClient& DevicePun() { return online->Pun(); }
  const net::rooms::Room& DeviceRoom() { return *DevicePun().CurrentRoom(); }
  int DeviceActor() { return DevicePun().Client().LocalActorNumber(); }

  // A peer that joined like a device: its own reset done and its turn in step with the room.
  MatchPeer& Synced(MatchPeer& peer) {
    PlayerProperty::RestartProp(peer.pun, peer.pun.LocalPlayer(), true);
    return peer;
  }

  // Ticks the world one frame at a time (and dispatches the peers) until `done`.
  bool Run(const std::function<bool()>& done) { return Pump(done, &world); }
  // Exactly `n` frames of the world, dispatching the peers in between.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      for (auto& p : peers) p->pun.Dispatch();
      world.Tick(1.0 / 60.0);
    }
  }

  std::string State() { return ScenePlay::I() ? std::string(ScenePlay::I()->StateName()) : "no scene"; }
  bool InState(const std::string& state) { return State() == state; }

  // The room's start time that makes the match clock read `seconds`.
  std::int32_t StartTimeFor(const PunClient& master, float seconds) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(master.ServerTimestamp()) -
                                     static_cast<std::uint32_t>(seconds * 1000));
  }

  int CountObjects(const std::string& name) {
    engine::Object* canvas = world.Find("Canvas");
    int n = 0;
    if (!canvas) return 0;
    for (engine::Object* child : canvas->Children()) {
      if (child->Name() == name && !child->IsDestroyed()) ++n;
    }
    return n;
  }

  ScopedHost<NcHost, PanelNcHost> records;
  engine::World world;
  OnlineManager* online = nullptr;
  int titleLoads = 0;
};

}  // namespace quibbo::testing
