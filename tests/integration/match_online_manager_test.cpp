// The connection manager against a real server: finding or creating the room
// (room0, then room1 when room0 is closed), the play scene load, the sounds it
// asks for, and what a lost or a requested disconnection shows.
#include <gtest/gtest.h>

#include "engine/world.h"
#include "game/match/online_manager.h"
#include "game/match/player_property.h"
#include "game/match/typed_props.h"
#include "match_fixture.h"
#include "support/match_scene_stand_ins.h"

namespace quibbo::testing {
namespace {

// The manager under test lives in `world` and is observed from outside: the two registered scenes
// only count their loads, the recording host keeps sounds and error panels, and peers from the
// base class play the other devices. Both sides advance only inside PumpWorld.
class OnlineManagerTest : public MatchServerTest {
 protected:
  void SetUp() override {
    MatchServerTest::SetUp();
    world.RegisterScene("ScenePlay", [this](engine::World&) {
      ++playLoads;
      // Taken at the moment of the load, because a later look could not tell whether the turn
      // moved before or after it. `manager` is set by the end of SetUp, before a test can cause a
      // load.
      turnAtPlayLoad = TypedProps::Byte(manager->Pun().WrittenRoomProperties(), RoomProperty::KeyTurn8);
    });
    world.RegisterScene("SceneTitle", [this](engine::World&) { ++titleLoads; });
    OnlineManager::serviceSettings = net::rooms::ClientSettings{};
    OnlineManager::serviceSettings.port = server.Port();
    OnlineManager::serviceSettings.pingIntervalMs = 100;
    manager = &OnlineManager::Create(world);
  }

  bool PumpWorld(const std::function<bool()>& done) { return Pump(done, &world); }
  // Null while the manager is in no room.
  const net::rooms::Room* ManagerRoom() { return manager->Pun().CurrentRoom(); }

  engine::World world;
  OnlineManager* manager = nullptr;
  int playLoads = 0;
  int titleLoads = 0;
  int turnAtPlayLoad = -1;
};

TEST_F(OnlineManagerTest, FirstPlayerCreatesRoom0AndTheNextJoinsIt) {
  manager->Connect();
  ASSERT_TRUE(PumpWorld([&] { return playLoads == 1; }));
  ASSERT_NE(ManagerRoom(), nullptr);
  EXPECT_EQ(ManagerRoom()->name, "room0");
  EXPECT_EQ(manager->roomNumber, 0);
  EXPECT_TRUE(manager->Pun().IsMasterClient());
  // A new room starts at turn 1, so 2 means exactly one step was made.
  EXPECT_EQ(turnAtPlayLoad, 2) << "the creator moves the turn on before the play scene loads";
  EXPECT_EQ(host->sounds, (std::vector<std::string>{"DataAnalys", "stop"}));

  // Placed before the second player joins, because the sound checked below answers that arrival.
  SceneStandIn::Create(world, {.play = true});
  MatchPeer& b = Joiner();
  EXPECT_EQ(b.Room().name, "room0");
  ASSERT_TRUE(PumpWorld([&] { return ManagerRoom()->PlayerCount() == 2; }));
  EXPECT_EQ(host->sounds.back(), "OK") << "another player entered the play scene";
  EXPECT_EQ(RoomProperty::GetTurn(b.Room()), 2) << "a joiner does not touch the room's properties";
  // The value travels through the server, so the manager's own copy of the room is awaited before
  // the peer's copy is read.
  ASSERT_TRUE(PumpWorld([&] { return PlayerProperty::GetArtistID(*ManagerRoom()->GetPlayer(1)).has_value(); }));
  EXPECT_EQ(PlayerProperty::GetArtistID(*b.Room().GetPlayer(1)), "artist-1") << "reset on connection, sent on join";
  EXPECT_EQ(ManagerRoom()->GetPlayer(1)->nickName, "テスト");
}

TEST_F(OnlineManagerTest, AClosedRoom0LeadsToRoom1) {
  MatchPeer& other = Creator("room0");
  ASSERT_TRUE(other.pun.Client().SetRoomOpen(false));
  // Closing goes through the server too. Connecting before it has taken effect could still let the
  // manager into room0.
  ASSERT_TRUE(Pump([&] { return !other.Room().isOpen; }));

  manager->Connect();
  ASSERT_TRUE(PumpWorld([&] { return playLoads == 1; }));
  EXPECT_EQ(ManagerRoom()->name, "room1");
  EXPECT_EQ(manager->roomNumber, 1);
  // One player means that room1 was created and not joined.
  EXPECT_EQ(ManagerRoom()->PlayerCount(), 1);
}

TEST_F(OnlineManagerTest, ModeNoneStaysConnectedWithoutARoomAndPlaysNoSound) {
  Game::mode = Game::Mode::None;
  manager->Connect();
  ASSERT_TRUE(PumpWorld([&] { return manager->Pun().Client().IsConnectedToMaster(); }));
  // PumpPeers gives false when the time runs out, so this passes if the state stays
  // ConnectedToMaster for the full 200 ms.
  EXPECT_FALSE(PumpPeers(
      {}, [&] { return manager->Pun().Client().State() != net::rooms::ClientState::ConnectedToMaster; }, &world,
      std::chrono::milliseconds(200)));
  EXPECT_FALSE(manager->Pun().InRoom());
  EXPECT_TRUE(host->sounds.empty());
}

TEST_F(OnlineManagerTest, ALostConnectionOpensThePanelWhoseButtonLoadsTheTitle) {
  manager->Connect();
  ASSERT_TRUE(PumpWorld([&] { return playLoads == 1; }));
  // Drops the sounds of entering the room, so the comparison below sees only those of the lost
  // connection.
  host->sounds.clear();
  server.Kill();
  ASSERT_TRUE(PumpWorld([&] { return !host->errorPanels.empty(); }));
  EXPECT_EQ(host->errorPanels[0].cause, net::rooms::DisconnectCause::ConnectionLost);
  EXPECT_EQ(host->sounds, std::vector<std::string>{"stop"});
  EXPECT_EQ(titleLoads, 0);
  // Calls what the panel's button would call; until then the title must not load.
  host->errorPanels[0].next();
  ASSERT_TRUE(PumpWorld([&] { return titleLoads == 1; }));
}

TEST_F(OnlineManagerTest, ARequestedDisconnectionShowsNoPanel) {
  manager->Connect();
  ASSERT_TRUE(PumpWorld([&] { return playLoads == 1; }));
  manager->Disconnect();
  // The full 300 ms have to pass without a panel, as one could arrive some frames after the
  // request.
  EXPECT_FALSE(PumpPeers(
      {}, [&] { return !host->errorPanels.empty(); }, &world, std::chrono::milliseconds(300)));
  EXPECT_FALSE(manager->Pun().Client().IsConnectedToMaster());
}

}  // namespace
}  // namespace quibbo::testing
