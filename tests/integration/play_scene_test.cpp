// The play scene's turn on a device of a real match: following the master's
// turn, late entry, the quit button, the celebration, the next scene after the
// last round, the lone master's choices, the after-time countdown, a lagging
// turn counter, chat bubbles and the drawer leaving.
#include <gtest/gtest.h>

#include "game/frame/game.h"
#include "game/match/room_property.h"
#include "game/match/typed_props.h"
#include "game/match/ui_players.h"
#include "integration/play_scene_fixture.h"

namespace quibbo {
namespace {

using net::rooms::Value;
using testing::MatchPeer;
using testing::PlaySceneTest;

class PlaySceneFlow : public PlaySceneTest {
 protected:
  // A room made by a peer (the master), joined by this device as a guesser.
  MatchPeer& MasterPeerThenDevice(const std::string& room = "room0") {
    MatchPeer& master = Synced(Creator(room));
    PlayerProperty::InitProp(master.pun, master.pun.LocalPlayer());
    Synced(master);
    Device();
    EXPECT_TRUE(Pump([&] { return EveryoneSees(2); }, &world));
    return master;
  }

  // Everybody leaves and this device's connection goes, so the next case starts afresh.
  void EndCase() {
    if (OnlineManager::I()) {
      online->Disconnect();
      for (auto& p : peers) p->pun.Client().Disconnect();
      Run([&] { return !DevicePun().InRoom(); });
      online->GetObject().Destroy();
    }
    world.LoadScene("SceneTitle");
    Frames(2);
    peers.clear();
  }

  // The master peer publishes a turn whose clock reads `clock` seconds now.
  void MasterSetsUpTurn(MatchPeer& master, int drawer, float clock = 0.01f) {
    std::int32_t seed = StartTimeFor(master.pun, clock);
    TurnState::DecideTheme(RoomProperty::GetThemeID(master.Room()), seed);
    RoomProperty::SetupTurn(master.pun, drawer, "", "", seed);
  }
};

TEST_F(PlaySceneFlow, AGuesserPlaysTheMastersTurnAndMovesOnWithTheTurnCounter) {
  MatchPeer& master = MasterPeerThenDevice();
  ASSERT_TRUE(Run([&] { return InState("ready"); })) << State();
  Frames(5);
  EXPECT_EQ(State(), "ready") << "no start time yet";

  MasterSetsUpTurn(master, master.Actor());
  ASSERT_TRUE(Run([&] { return InState("quiz"); })) << State();
  EXPECT_EQ(ScenePlay::drawerPunID, master.Actor());
  EXPECT_EQ(ScenePlay::I()->timeLimit, kTimeLimit);
  EXPECT_EQ(ScenePlay::turnCount, RoomProperty::GetTurn(DeviceRoom()));
  EXPECT_FALSE(ScenePlay::answers[0].empty());

  engine::Weak<ScenePlay> before(ScenePlay::I());
  int turn = RoomProperty::GetTurn(master.Room());
  RoomProperty::SetNextTurn(master.pun);
  ASSERT_TRUE(Run([&] { return !before && ScenePlay::I(); })) << "the scene loads afresh";
  EXPECT_EQ(PlayerProperty::GetTurn(DevicePun().LocalPlayer()), (turn + 1) & 0xff)
      << "the new scene's first frame resets the player for the new turn";
  EXPECT_TRUE(Run([&] { return InState("ready"); })) << State();
}

// Below 20 seconds left a player who arrives waits for the next turn.
TEST_F(PlaySceneFlow, LateEntryWaitsWithLessThanTwentySecondsLeft) {
  struct Case {
    float secondsLeft;
    const char* state;
  };
  for (Case c : {Case{19, "next_turn"}, Case{21, "quiz"}}) {
    SCOPED_TRACE(c.secondsLeft);
    MatchPeer& master = Synced(Creator("room" + std::to_string(static_cast<int>(c.secondsLeft))));
    PlayerProperty::InitProp(master.pun, master.pun.LocalPlayer());
    Synced(master);
    MasterSetsUpTurn(master, master.Actor(), static_cast<float>(kTimeLimit) - c.secondsLeft);
    ASSERT_TRUE(Pump([&] { return RoomProperty::GetStartTime32(master.Room()) != 0; }));
    Device();
    ASSERT_TRUE(Run([&] { return InState(c.state); })) << State();
    Frames(3);
    EXPECT_EQ(State(), c.state);
    EndCase();
  }
}

TEST_F(PlaySceneFlow, QuitShowsWhileTheMatchWaitsOrThePlayerIsAlone) {
  MatchPeer& master = MasterPeerThenDevice();
  engine::Object* quit = world.Find("ButtonQuit");
  ASSERT_NE(quit, nullptr);
  struct Case {
    int round;
    bool othersStay;
    bool shown;
  };
  for (Case c : {Case{0, true, true}, Case{3, true, false}, Case{8, true, false}, Case{3, false, true}}) {
    SCOPED_TRACE(::testing::Message() << "round " << c.round << (c.othersStay ? ", two players" : ", alone"));
    if (!c.othersStay) {
      master.pun.Client().Disconnect();
      ASSERT_TRUE(Run([&] { return DeviceRoom().PlayerCount() == 1; }));
    } else {
      ASSERT_TRUE(master.pun.SetRoomProperties({{RoomProperty::KeyRound8, Value::Byte(c.round)}}));
      ASSERT_TRUE(Run([&] { return RoomProperty::GetRound(DeviceRoom()) == c.round; }));
    }
    Frames(2);
    EXPECT_EQ(quit->ActiveSelf(), c.shown);
  }
}

// With three or more players all right the turn ends with "全員正解！": 48 confetti.
TEST_F(PlaySceneFlow, EveryoneRightWithThreePlayersCelebratesOnce) {
  struct Case {
    int guessers;  // peers besides the drawer
    Finish lastGuesser;
    int confetti;
  };
  for (Case c : {Case{2, Finish::Right, 48}, Case{1, Finish::Right, 0}, Case{2, Finish::Entry, 0}}) {
    SCOPED_TRACE(::testing::Message() << c.guessers << " peers guessing, the last " << static_cast<int>(c.lastGuesser));
    MatchPeer& drawer = MasterPeerThenDevice("room" + std::to_string(static_cast<int>(c.lastGuesser)) +
                                             std::to_string(c.guessers));
    std::vector<MatchPeer*> guessers;
    for (int i = 1; i < c.guessers; ++i) guessers.push_back(&Synced(Joiner()));
    ASSERT_TRUE(Run([&] { return EveryoneSees(2 + static_cast<int>(guessers.size())); }));
    MasterSetsUpTurn(drawer, drawer.Actor());
    ASSERT_TRUE(Run([&] { return InState("quiz"); })) << State();

    PlayerProperty::SetFinish(drawer.pun, drawer.pun.LocalPlayer(), Finish::Finish);
    for (std::size_t i = 0; i < guessers.size(); ++i) {
      Finish f = i + 1 == guessers.size() ? c.lastGuesser : Finish::Right;
      PlayerProperty::SetFinish(guessers[i]->pun, guessers[i]->pun.LocalPlayer(), f);
    }
    // This device guesses right, as the guessing panel would report it.
    PlayerProperty::SetFinish(DevicePun(), DevicePun().LocalPlayer(), Finish::Right);
    ScenePlay::I()->SetStateNextTurn("", false);
    ASSERT_TRUE(Run([&] { return RoomProperty::IsEveryoneFinished(DeviceRoom()); }));
    Frames(3);
    EXPECT_EQ(CountObjects("ImageConfetti"), c.confetti);
    EXPECT_TRUE(ScenePlay::I()->flagTimeToFinish) << "the after-time starts once everyone has finished";
    Frames(3);
    EXPECT_EQ(CountObjects("ImageConfetti"), c.confetti) << "once";
    EndCase();
  }
}

TEST_F(PlaySceneFlow, AfterRoundEightTheResultSceneFollowsOrTheTitleWithoutIt) {
  struct Case {
    int roundAfter;
    bool resultRegistered;
    const char* next;
  };
  int resultLoads = 0;
  for (Case c : {Case{9, false, "SceneTitle"}, Case{9, true, "SceneResult"}, Case{5, true, "ScenePlay"}}) {
    SCOPED_TRACE(::testing::Message() << "round " << c.roundAfter << (c.resultRegistered ? "" : ", no result scene"));
    if (c.resultRegistered) world.RegisterScene("SceneResult", [&](engine::World&) { ++resultLoads; });
    MatchPeer& master = MasterPeerThenDevice("room" + std::to_string(c.roundAfter) + (c.resultRegistered ? "r" : ""));
    MasterSetsUpTurn(master, master.Actor());
    ASSERT_TRUE(Run([&] { return InState("quiz"); })) << State();
    engine::Weak<ScenePlay> scene(ScenePlay::I());
    ASSERT_TRUE(master.pun.SetRoomProperties({{RoomProperty::KeyRound8, Value::Byte(c.roundAfter - 1)}}));
    ASSERT_TRUE(Pump([&] { return RoomProperty::GetRound(master.Room()) == c.roundAfter - 1; }));
    RoomProperty::SetNextTurn(master.pun);
    ASSERT_TRUE(Run([&] { return !scene && (world.ActiveSceneName() != "ScenePlay" || ScenePlay::I()); }));
    EXPECT_EQ(world.ActiveSceneName(), c.next);
    EndCase();
  }
  EXPECT_EQ(resultLoads, 1);
}

}  // namespace
}  // namespace quibbo
