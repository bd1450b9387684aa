// Every player's own match state across devices on a real server: the typed
// keys as peers read them, the once-per-turn rules when writes are still on
// their way, the state set while connecting, and the events the change handler
// shows on other devices (chat, points, reports, the drawer's "done").
#include <gtest/gtest.h>

#include "engine/world.h"
#include "game/match/player_property.h"
#include "game/match/typed_props.h"
#include "match_fixture.h"
#include "support/match_scene_stand_ins.h"

namespace quibbo::testing {
namespace {

using net::rooms::Properties;
using net::rooms::Value;

class MatchPlayerTest : public MatchServerTest {
 protected:
  // How `viewer` sees `player`.
  const net::rooms::Player& Seen(const MatchPeer& viewer, const MatchPeer& player) {
    // The viewer must already know the player, since the lookup result is dereferenced unchecked.
    // Where that is not yet certain, use SeesEqual, which handles null.
    return *viewer.Room().GetPlayer(player.Actor());
  }
  const net::rooms::Player& Local(MatchPeer& p) { return p.pun.LocalPlayer(); }
  // Compares the whole set, so it turns true only once every write made so far has arrived.
  bool SeesEqual(const MatchPeer& viewer, MatchPeer& player) {
    const auto* seen = viewer.Room().GetPlayer(player.Actor());
    return seen && seen->customProperties == player.pun.LocalPlayer().customProperties;
  }

  engine::World world;
};

TEST_F(MatchPlayerTest, EveryKeyReachesThePeersWithItsType) {
  MatchPeer& a = Creator();
  MatchPeer& b = Joiner();
  PlayerProperty::InitProp(a.pun, Local(a));
  PlayerProperty::SetLineData(a.pun, Local(a), 0, {0x7fffffff, -1, 0});
  PlayerProperty::SetLineData(a.pun, Local(a), 1, {42});
  PlayerProperty::SetChatMessage(a.pun, Local(a), 127);
  PlayerProperty::SetFinish(a.pun, Local(a), Finish::Finish);
  PlayerProperty::SetKick(a.pun, Local(a), 2);
  PlayerProperty::SetDoodleID(a.pun, Local(a), "doodle-3");
  PlayerProperty::SetEarned(a.pun, Local(a), 200);
  // 200 + 100 = 300, and 300 - 256 leaves 44 in "P", while "E" keeps just the latest amount, 100.
  PlayerProperty::SetEarned(a.pun, Local(a), 100);  // "P" wraps as a byte
  ASSERT_TRUE(Pump([&] { return SeesEqual(b, a); }));

  // The map is compared whole, so a missing or an extra key fails as well. "c" is 2 because two
  // line blocks were set, and "T" is 0 because the player has not taken over the room's turn yet.
  const Properties expected = {
      {"c", Value::Short(2)},
      {"a0", Value::Ints({0x7fffffff, -1, 0})},
      {"a1", Value::Ints({42})},
      {"m", Value::Byte(127)},
      {"f", Value::Byte(3)},
      {"k", Value::Byte(2)},
      {"A", Value::String("artist-1")},
      {"S", Value::String("doodle-3")},
      {"P", Value::Byte(44)},
      {"E", Value::Byte(100)},
      {"R", Value::Byte(0)},
      {"T", Value::Byte(0)},
  };
  EXPECT_EQ(Seen(b, a).customProperties, expected);
  EXPECT_EQ(PlayerProperty::GetArtistID(Seen(b, a)), "artist-1");
  EXPECT_EQ(PlayerProperty::GetDoodleID(Seen(b, a)), "doodle-3");
  EXPECT_EQ(PlayerProperty::GetFinish(Seen(b, a)), Finish::Finish);
  EXPECT_EQ(PlayerProperty::GetPoint(Seen(b, a)), 44);
  EXPECT_EQ(PlayerProperty::GetLineData(Seen(b, a), 2), nullptr);

  // The restart takes over the room's turn, which is still 1 in a new room, and sets the line
  // count back to 0.
  PlayerProperty::RestartProp(a.pun, Local(a), true);
  ASSERT_TRUE(Pump([&] { return PlayerProperty::GetLineCount(Seen(b, a)) == 0; }));
  EXPECT_EQ(PlayerProperty::GetLineData(Seen(b, a), 0), nullptr) << "old lines are removed on every peer";
  EXPECT_EQ(PlayerProperty::GetLineData(Seen(b, a), 1), nullptr);
  EXPECT_EQ(PlayerProperty::GetTurn(Seen(b, a)), 1);
}

// The first answer of a turn stands even when the second follows before the first came back.
TEST_F(MatchPlayerTest, OnceRulesHoldForWritesStillOnTheirWay) {
  MatchPeer& a = Creator();
  MatchPeer& b = Joiner();
  // Nothing is pumped between these six writes, so each second call is made before the server has
  // answered the first. The rules must therefore look at what was already written: the first
  // finish and the first report stay, while the points add up to 2 + 3 = 5.
  PlayerProperty::SetFinish(b.pun, Local(b), Finish::Wrong);
  PlayerProperty::SetFinish(b.pun, Local(b), Finish::Right);
  PlayerProperty::SetKick(b.pun, Local(b), 1);
  PlayerProperty::SetKick(b.pun, Local(b), 3);
  PlayerProperty::SetEarned(b.pun, Local(b), 2);
  PlayerProperty::SetEarned(b.pun, Local(b), 3);
  ASSERT_TRUE(Pump([&] { return SeesEqual(a, b) && SeesEqual(b, b); }));
  EXPECT_EQ(PlayerProperty::GetFinish(Seen(a, b)), Finish::Wrong);
  EXPECT_EQ(PlayerProperty::GetKick(Seen(a, b)), 1);
  EXPECT_EQ(PlayerProperty::GetPoint(Seen(a, b)), 5) << "both earnings count";
}

TEST_F(MatchPlayerTest, StateSetWhileConnectingReachesTheRoomOnJoin) {
  MatchPeer& a = Creator();
  MatchPeer& b = Connected();
  // Changed before InitProp so that the joining player carries an id of its own, different from
  // the default "artist-1".
  host->artistID = "artist-b";
  PlayerProperty::InitProp(b.pun, Local(b));
  ASSERT_TRUE(b.pun.Client().JoinRandomRoom());
  // The creator can see actor 2 before b's own join reply tells b its actor
  // number, so look b up by the number it will get.
  ASSERT_TRUE(Pump([&] {
    const auto* seen = a.Room().GetPlayer(2);
    return seen && PlayerProperty::GetArtistID(*seen).has_value();
  }));
  // Seen looks b up by b's own actor number, so b must have learned it before the last check.
  ASSERT_TRUE(Pump([&] { return b.Actor() == 2; }));
  EXPECT_EQ(PlayerProperty::GetArtistID(Seen(a, b)), "artist-b");
}

TEST_F(MatchPlayerTest, ChatAndEarnedPointsShowOnOtherDevices) {
  MatchPeer& a = Creator();
  MatchPeer& b = Joiner();
  // Only b reacts to changes, so every entry in `shown` comes from the receiving device.
  b.handleChanges = true;
  SceneStandIn& scene = SceneStandIn::Create(world, {.play = true, .result = true});
  // The same phrase three times must show three times: a repeated value still counts as a new
  // message.
  for (int i = 0; i < 3; ++i) PlayerProperty::SetChatMessage(a.pun, Local(a), 3);
  PlayerProperty::SetChatMessage(a.pun, Local(a), 0);  // no phrase: nothing to show
  PlayerProperty::SetEarned(a.pun, Local(a), 3);
  ASSERT_TRUE(Pump([&] { return SeesEqual(b, a); }));
  // Each chat goes to the play scene and then to the result scene, 3 x 2 = 6 entries, followed by
  // one bubble in which 3 points read as +300.
  const std::vector<std::string> expected = {"play chat 1:3",           "result chat 1:3", "play chat 1:3",
                                             "result chat 1:3",         "play chat 1:3",   "result chat 1:3",
                                             "bubble 1:+300 People8888"};
  EXPECT_EQ(scene.shown, expected);

  scene.GetObject().Destroy();
  PlayerProperty::SetChatMessage(a.pun, Local(a), 5);
  ASSERT_TRUE(Pump([&] { return SeesEqual(b, a); }));
  EXPECT_EQ(scene.shown.size(), expected.size()) << "a destroyed scene is not called";
}

TEST_F(MatchPlayerTest, ReportsAgainstTheDrawerRaiseItsSavedTurns) {
  MatchPeer& drawer = Creator();
  MatchPeer& b = Joiner();
  MatchPeer& c = Joiner();
  drawer.handleChanges = true;
  SceneStandIn::Create(world, {.drawManager = true});
  // Starting at 1 and not 0 shows that reports add to the saved number: 1 + 2 + 2 = 5.
  KvSaveData::SetInt("turns", 1);
  PlayerProperty::SetKick(b.pun, Local(b), drawer.Actor());
  PlayerProperty::SetKick(c.pun, Local(c), drawer.Actor());
  PlayerProperty::SetKick(drawer.pun, Local(drawer), 2);  // a report by the drawer names someone else
  ASSERT_TRUE(Pump([&] { return SeesEqual(drawer, b) && SeesEqual(drawer, c) && SeesEqual(drawer, drawer); }));
  EXPECT_EQ(KvSaveData::GetInt("turns", 0), 5);
  // Resetting forgets the values held in memory, so the next read has to come from the store.
  KvSaveData::ResetForTesting();
  EXPECT_EQ(KvSaveData::GetInt("turns", 0), 5) << "saved at once";
}

TEST_F(MatchPlayerTest, TheDrawersDoneReachesAnActiveGuessingPanel) {
  MatchPeer& a = Creator();
  MatchPeer& drawer = Joiner();
  a.handleChanges = true;
  RoomProperty::SetupTurn(a.pun, drawer.Actor(), "", "", 1);
  SceneStandIn& quiz = SceneStandIn::Create(world, {.quizManager = true});
  // The device must know who draws before any finish arrives, as the same state from another
  // player is to be ignored.
  ASSERT_TRUE(Pump([&] { return RoomProperty::GetDrawerPunID(a.Room()) == drawer.Actor(); }));

  PlayerProperty::SetFinish(a.pun, Local(a), Finish::Finish);  // not the drawer
  // The panel stays off until the drawer's finish has arrived, which the wait below makes sure of.
  // Switching it on earlier would test the wrong case.
  quiz.SetEnabled(false);
  PlayerProperty::SetDoodleID(drawer.pun, Local(drawer), "x");
  PlayerProperty::SetFinish(drawer.pun, Local(drawer), Finish::Finish);  // the panel is not running
  ASSERT_TRUE(Pump([&] { return SeesEqual(a, drawer) && SeesEqual(a, a); }));
  EXPECT_TRUE(quiz.shown.empty());

  quiz.SetEnabled(true);
  // A finish state stands for the rest of the turn, so it is cleared first; otherwise the second
  // "done" would be no change to react to.
  PlayerProperty::RestartProp(drawer.pun, Local(drawer), true);
  PlayerProperty::SetFinish(drawer.pun, Local(drawer), Finish::Finish);
  ASSERT_TRUE(Pump([&] { return SeesEqual(a, drawer); }));
  EXPECT_EQ(quiz.shown, std::vector<std::string>{"drawer finished"});
}

}  // namespace
}  // namespace quibbo::testing
