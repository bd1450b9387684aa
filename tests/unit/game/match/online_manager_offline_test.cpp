// The connection manager on one device with no server: kept across scene loads
// as the single instance, and a solo game that goes through the same steps as
// an online one (connected, room joined, play scene) and ends without a panel.
#include <gtest/gtest.h>

#include "engine/world.h"
#include "game/frame/game.h"
#include "game/match/online_manager.h"
#include "game/match/room_property.h"
#include "support/recording_match_host.h"

namespace quibbo {
namespace {

// The scene builders below only count their loads, so a test can tell which scene the manager
// asked for without building the real one.
class OnlineManagerOffline : public ::testing::Test {
 protected:
  OnlineManagerOffline() {
    world.RegisterScene("ScenePlay", [this](engine::World&) { ++playLoads; });
    world.RegisterScene("SceneTitle", [this](engine::World&) { ++titleLoads; });
  }
  // The mode is static and outlives the fixture. Without this reset a solo mode would leak into
  // ModeNoneConnectsWithoutJoining, which sets none itself.
  ~OnlineManagerOffline() override { Game::mode = Game::Mode::None; }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Tick(1.0 / 60.0);
  }

  // Declared before the world, so it is destroyed after it: the host still exists while the
  // world's objects are torn down.
  testing::ScopedMatchHost host;
  engine::World world;
  int playLoads = 0;
  int titleLoads = 0;
};

TEST_F(OnlineManagerOffline, NewestInstanceReplacesTheOlderAndSurvivesSceneLoads) {
  OnlineManager& first = OnlineManager::Create(world);
  EXPECT_EQ(OnlineManager::I(), &first);
  // The reference dangles once the second Create destroys the object, so the check goes through a
  // weak handle, which then tests false.
  engine::Weak<OnlineManager> firstHandle(first);
  OnlineManager& second = OnlineManager::Create(world);
  EXPECT_EQ(OnlineManager::I(), &second);
  EXPECT_FALSE(firstHandle) << "the older instance's object is destroyed";
  EXPECT_EQ(host->soundServices, 2);

  world.LoadScene("SceneTitle");
  Frames(2);
  EXPECT_EQ(titleLoads, 1);
  EXPECT_EQ(OnlineManager::I(), &second);
  EXPECT_EQ(world.Find("OnlineManager"), &second.GetObject());
  EXPECT_EQ(world.Pumps().Count(), 1u) << "only the live instance dispatches";
}

TEST_F(OnlineManagerOffline, SoloDrawingJoinsALocalRoomAndEndsQuietly) {
  Game::mode = Game::Mode::FreeDraw;
  OnlineManager& manager = OnlineManager::Create(world);
  manager.ConnectOffline();
  Frames(3);
  PunClient& pun = manager.Pun();
  ASSERT_TRUE(pun.InRoom());
  EXPECT_TRUE(pun.IsMasterClient());
  EXPECT_EQ(pun.CurrentRoom()->PlayerCount(), 1);
  EXPECT_EQ(playLoads, 1);
  const net::rooms::Room& room = *pun.CurrentRoom();
  EXPECT_EQ(RoomProperty::GetTurn(room), 2) << "created with turn 1, moved on by the master when it joined";
  // Every creation key is there, as in a room an online player creates.
  for (const auto& [key, value] : RoomProperty::CreateRoomOptions("room0").properties) {
    if (key == RoomProperty::KeyTurn8) continue;
    EXPECT_EQ(net::rooms::FindValue(room.customProperties, key) != nullptr, true) << key;
  }
  EXPECT_EQ(RoomProperty::GetThemeID(room), -1);
  EXPECT_EQ(RoomProperty::GetRoomName(room), "room0");
  const auto& own = pun.CurrentRoom()->GetPlayer(1)->customProperties;
  EXPECT_EQ(own.at("A"), net::rooms::Value::String("artist-1")) << "reset on connection";
  EXPECT_EQ(pun.Client().NickName(), "テスト");
  EXPECT_TRUE(host->sounds == std::vector<std::string>{"stop"}) << "no connecting sound offline";

  manager.Disconnect();
  Frames(2);
  EXPECT_TRUE(host->errorPanels.empty());
  EXPECT_EQ(titleLoads, 0);
}

// The game's own disconnect from an offline solo quiz reports no cause either.
TEST_F(OnlineManagerOffline, RequestedDisconnectOfASoloQuizShowsNoPanel) {
  Game::mode = Game::Mode::FreeQuiz;
  OnlineManager& manager = OnlineManager::Create(world);
  manager.ConnectOffline();
  Frames(3);
  ASSERT_TRUE(manager.Pun().InRoom());
  manager.Disconnect();
  Frames(2);
  EXPECT_TRUE(host->errorPanels.empty());
}

TEST_F(OnlineManagerOffline, ModeNoneConnectsWithoutJoining) {
  OnlineManager& manager = OnlineManager::Create(world);
  manager.ConnectOffline();
  Frames(3);
  // Being connected and being in a room are separate steps: without a mode the first completes and
  // the second never starts.
  EXPECT_TRUE(manager.Pun().Client().IsConnectedToMaster());
  EXPECT_FALSE(manager.Pun().InRoom());
  EXPECT_EQ(playLoads, 0);
}

}  // namespace
}  // namespace quibbo
