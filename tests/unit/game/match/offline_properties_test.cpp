// The property writers on one device in an offline room, where the local player
// is the master and every change applies at once: turn and round counters, the
// turn set-up, the early finish, and the local player's own state.
#include <gtest/gtest.h>

#include "game/match/player_property.h"
#include "game/match/room_property.h"
#include "game/match/turn_state.h"
#include "game/match/typed_props.h"
#include "support/log_capture.h"
#include "support/recording_match_host.h"

namespace quibbo {
namespace {

using net::rooms::Properties;
using net::rooms::Value;

// Puts one client into a room it created offline, so each test starts as master with player number
// 1. Writes are followed by Dispatch before the room is read back.
class OfflineRoom : public ::testing::Test {
 protected:
  // TurnState is static and outlives a test, so it is reset on both sides. Connecting and creating
  // the room are each followed by Dispatch, and the ASSERTs stop a test whose client did not
  // become master, since the room writers would refuse it.
  void SetUp() override {
    TurnState::Reset();
    pun.Client().ConnectOffline();
    pun.Dispatch();
    ASSERT_TRUE(pun.Client().CreateRoom("room0", RoomProperty::CreateRoomOptions("room0")));
    pun.Dispatch();
    ASSERT_TRUE(pun.IsMasterClient());
  }
  void TearDown() override { TurnState::Reset(); }

  const Properties& RoomProps() const { return pun.CurrentRoom()->customProperties; }
  // The room's record of the player, as opposed to Local(), which is the client's own player
  // object. Comparing the two shows whether a write reached the room.
  const Properties& Own() const { return pun.CurrentRoom()->GetPlayer(1)->customProperties; }
  const net::rooms::Player& Local() const { return pun.LocalPlayer(); }
  // A failed ASSERT in here leaves just this helper, not the test that called it.
  void SetRoom(Properties changes) {
    ASSERT_TRUE(pun.SetRoomProperties(changes));
    pun.Dispatch();
  }

  // Declared before the client, so the host is built first and destroyed last.
  testing::ScopedMatchHost host;
  PunClient pun;
};

TEST_F(OfflineRoom, CreationValuesAreThoseOfTheProtocol) {
  // The whole map is compared, so an additional key fails as well as a wrong value. The types
  // count too: Byte, Short and Int are distinct on the wire even for the same number.
  Properties expected = {
      {"N", Value::String("room0")},     {"T", Value::Byte(1)},     {"D", Value::Byte(0)},
      {"BN", Value::String("")},         {"TD", Value::String("")}, {"I", Value::Short(-1)},
      {"A", Value::String("")},          {"J", Value::Short(-1)},   {"j", Value::String("")},
      {"j2", Value::String("")},         {"j3", Value::String("")}, {"R", Value::Byte(0)},
      {"P", Value::Bytes({0, 0, 0, 0})}, {"S", Value::Int(0)},
  };
  EXPECT_EQ(RoomProps(), expected);
  auto options = RoomProperty::CreateRoomOptions("room7");
  EXPECT_EQ(options.maxPlayers, 4);
  EXPECT_TRUE(options.open);
  EXPECT_TRUE(options.visible);
  EXPECT_EQ(options.lobbyKeys, std::vector<std::string>{"N"});
}

// Alone in the room, so only a round already counted moves on.
TEST_F(OfflineRoom, NextTurnCountersWrapAsBytes) {
  struct Case {
    int turn, round;
    int nextTurn, nextRound;
    bool open;
  };
  // Counters are stored as bytes, so 255 + 1 becomes 0. The first and last rows both end with
  // round 0, yet one room stays open and the other closes; the wrapped value alone therefore
  // cannot decide whether the match is over.
  const Case cases[] = {
      {1, 0, 2, 0, true},    // one player: the round does not start
      {255, 0, 0, 0, true},  // the turn counter wraps
      {7, 8, 8, 9, false},   // after the final round the match is over
      {255, 255, 0, 0, false},
  };
  for (const Case& c : cases) {
    // P and S start out non-zero so that their clearing by SetNextTurn can be seen.
    SetRoom({{"T", Value::Byte(static_cast<std::uint8_t>(c.turn))},
             {"R", Value::Byte(static_cast<std::uint8_t>(c.round))},
             {"P", Value::Bytes({1, 0, 0, 0})},
             {"S", Value::Int(1234)}});
    // Reopens the room, because a row that ends the match leaves it closed for the next one.
    ASSERT_TRUE(pun.Client().SetRoomOpen(true));
    RoomProperty::SetNextTurn(pun);
    pun.Dispatch();
    const auto& room = *pun.CurrentRoom();
    std::string input = "turn " + std::to_string(c.turn) + " round " + std::to_string(c.round);
    EXPECT_EQ(RoomProperty::GetTurn(room), c.nextTurn) << input;
    EXPECT_EQ(RoomProperty::GetRound(room), c.nextRound) << input;
    EXPECT_EQ(room.isOpen, c.open) << input;
    EXPECT_EQ(room.customProperties.at("P"), Value::Bytes({0, 0, 0, 0})) << input;
    EXPECT_EQ(RoomProperty::GetStartTime32(room), 0) << input;
    // The table is static and shared between calls; anything left in it could be mixed into a
    // later write.
    EXPECT_TRUE(RoomProperty::hashtable.empty());
  }
}

TEST_F(OfflineRoom, SetupTurnPublishesTheTurnFieldsAndNeverAStartTimeOfZero) {
  TurnState::themeID = 300;
  TurnState::currentTheme = "ネコ";
  TurnState::adjectID = -1;
  TurnState::adjects = {"おおきな", "ちいさな", ""};
  struct Case {
    std::int32_t timestamp;
    std::int32_t stored;
  };
  // Zero is the start time SetNextTurn leaves behind, so a turn that really starts at timestamp 0
  // is stored as 1 to stay distinguishable. Negative timestamps are valid and pass unchanged.
  for (Case c : {Case{0, 1}, Case{-5, -5}, Case{987654, 987654}}) {
    RoomProperty::SetupTurn(pun, 2, "ボット", "doodle-9", c.timestamp);
    pun.Dispatch();
    EXPECT_EQ(RoomProps().at("S"), Value::Int(c.stored)) << "timestamp " << c.timestamp;
  }
  EXPECT_EQ(RoomProps().at("D"), Value::Byte(2));
  EXPECT_EQ(RoomProps().at("BN"), Value::String("ボット"));
  EXPECT_EQ(RoomProps().at("TD"), Value::String("doodle-9"));
  EXPECT_EQ(RoomProps().at("I"), Value::Short(300));
  EXPECT_EQ(RoomProps().at("A"), Value::String("ネコ"));
  EXPECT_EQ(RoomProps().at("J"), Value::Short(-1));
  EXPECT_EQ(RoomProps().at("j"), Value::String("おおきな"));
  EXPECT_EQ(RoomProps().at("j2"), Value::String("ちいさな"));
  EXPECT_EQ(RoomProps().at("j3"), Value::String(""));
  // L is not among the creation values and first appears here. Its type is pinned but its value is
  // left open.
  EXPECT_EQ(RoomProps().at("L").Type(), net::rooms::ValueType::Byte);
}

TEST_F(OfflineRoom, AdjustTimeToFinishUsesTheTurnUp) {
  std::int32_t before = pun.ServerTimestamp();
  RoomProperty::AdjustTimeToFinish(pun, 60);
  std::int32_t after = pun.ServerTimestamp();
  pun.Dispatch();
  std::int32_t start = RoomProperty::GetStartTime32(*pun.CurrentRoom());
  // The new start lies 60008 ms in the past, that is 60 * 1000 + 8. The clock runs on during the
  // call, so the result is held between bounds taken just before and just after it instead of to
  // one number.
  EXPECT_GE(start, before - 60008);
  EXPECT_LE(start, after - 60008);
}

TEST_F(OfflineRoom, WritersOutsideARoomAreRefusedAsNotMaster) {
  testing::LogCapture log;
  // Leaving the room takes the master role away. The writers must then refuse before they stage
  // anything, hence the check that the shared table is empty.
  pun.Client().LeaveRoom();
  pun.Dispatch();
  ASSERT_FALSE(pun.InRoom());
  RoomProperty::SetNextTurn(pun);
  RoomProperty::SetupTurn(pun, 1, "", "", 5);
  RoomProperty::AdjustTimeToFinish(pun, 60);
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "ERROR! Is not Master"));
  EXPECT_TRUE(RoomProperty::hashtable.empty());
}

TEST_F(OfflineRoom, LineDataGrowsTheLineCountOnlyForward) {
  struct Step {
    int index;
    std::vector<std::int32_t> words;
    int count;
  };
  // The count becomes index + 1 when that is larger and otherwise stays: index 3 lifts it to 4,
  // and the later write at index 1 leaves it at 4. Writing an index again replaces its words
  // without growing the count.
  const Step steps[] = {{0, {1, 2}, 1}, {0, {3}, 1}, {3, {4, 5, 6}, 4}, {1, {7}, 4}};
  for (const Step& s : steps) {
    PlayerProperty::SetLineData(pun, Local(), s.index, s.words);
    pun.Dispatch();
    EXPECT_EQ(PlayerProperty::GetLineCount(Local()), s.count) << "index " << s.index;
    ASSERT_NE(PlayerProperty::GetLineData(Local(), s.index), nullptr);
    EXPECT_EQ(*PlayerProperty::GetLineData(Local(), s.index), s.words) << "index " << s.index;
  }
  EXPECT_EQ(*PlayerProperty::GetLineData(Local(), 0), std::vector<std::int32_t>{3}) << "replaced";
  // Index 2 was skipped although the count is 4, so a reader walking up to the count has to expect
  // null for a gap.
  EXPECT_EQ(PlayerProperty::GetLineData(Local(), 2), nullptr);
  EXPECT_EQ(Own(), Local().customProperties) << "the room shows what the player wrote";
}

TEST_F(OfflineRoom, RestartClearsTheLinesAndTheTurnStateAndSyncsTurnAndRound) {
  // Every field that a restart should reset is first given another value, or the comparison below
  // would pass without any reset.
  for (int i = 0; i < 5; ++i) PlayerProperty::SetLineData(pun, Local(), i, {i});
  PlayerProperty::SetFinish(pun, Local(), Finish::Finish);
  PlayerProperty::SetKick(pun, Local(), 2);
  PlayerProperty::SetChatMessage(pun, Local(), 5);
  PlayerProperty::SetDoodleID(pun, Local(), "doodle-1");
  PlayerProperty::SetEarned(pun, Local(), 3);
  // A room round above 0 means the match is running, which is what lets the 3 points survive. Turn
  // and round differ from the player's own so that the sync is visible.
  SetRoom({{"R", Value::Byte(2)}, {"T", Value::Byte(9)}});

  PlayerProperty::RestartProp(pun, Local(), true);
  pun.Dispatch();
  // An exact match of the whole map also proves that the five line entries are gone, not merely
  // that the count is 0.
  Properties expected = {{"c", Value::Short(0)},
                         {"m", Value::Byte(0)},
                         {"f", Value::Byte(0)},
                         {"k", Value::Byte(0)},
                         {"A", Value::String("artist-1")},
                         {"S", Value::String("")},
                         {"P", Value::Byte(3)},  // kept: the match runs
                         {"E", Value::Byte(0)},
                         {"R", Value::Byte(2)},
                         {"T", Value::Byte(9)}};
  EXPECT_EQ(Own(), expected);

  // While the room waits for players, points start over and without sync R and T stay.
  SetRoom({{"R", Value::Byte(0)}, {"T", Value::Byte(10)}});
  PlayerProperty::RestartProp(pun, Local(), false);
  pun.Dispatch();
  EXPECT_EQ(PlayerProperty::GetPoint(Local()), 0);
  // The room now says round 0 and turn 10, but the player keeps 2 and 9 from the earlier sync.
  EXPECT_EQ(PlayerProperty::GetRound(Local()), 2);
  EXPECT_EQ(PlayerProperty::GetTurn(Local()), 9);
}

TEST_F(OfflineRoom, RepeatedChatFlipsTheTopBitSoEverySendIsAChange) {
  const int sends[] = {3, 3, 3, 4, 4};
  // A send equal to the stored byte gets 128 added: 3 on top of 3 becomes 3 + 128 = 131. The third
  // 3 differs from 131 and is stored plain again, and 4 after 3 is already a change. Without the
  // flip, a repeated message would leave the property as it was.
  const int stored[] = {3, 131, 3, 4, 132};
  for (int i = 0; i < 5; ++i) {
    PlayerProperty::SetChatMessage(pun, Local(), sends[i]);
    EXPECT_EQ(PlayerProperty::GetChatMessage(Local()), stored[i]) << "send " << i;
  }
}

TEST_F(OfflineRoom, FinishKickAndEarnedFollowTheirOnceRules) {
  PlayerProperty::SetFinish(pun, Local(), Finish::Wrong);
  // The second finish and the second kick are ignored, so the first value stands. Both come before
  // any Dispatch, so the rule has to work on what the client wrote itself, not on what the room
  // has echoed.
  PlayerProperty::SetFinish(pun, Local(), Finish::Right);
  PlayerProperty::SetKick(pun, Local(), 3);
  PlayerProperty::SetKick(pun, Local(), 4);
  pun.Dispatch();
  EXPECT_EQ(PlayerProperty::GetFinish(*pun.CurrentRoom()->GetPlayer(1)), Finish::Wrong);
  EXPECT_EQ(PlayerProperty::GetKick(*pun.CurrentRoom()->GetPlayer(1)), 3);

  // Earned holds the latest amount while points add up: 4 then 3 leaves earned 3 and points 4 + 3
  // = 7.
  PlayerProperty::SetEarned(pun, Local(), 4);
  PlayerProperty::SetEarned(pun, Local(), 3);
  pun.Dispatch();
  EXPECT_EQ(PlayerProperty::GetEarned(*pun.CurrentRoom()->GetPlayer(1)), 3);
  EXPECT_EQ(PlayerProperty::GetPoint(*pun.CurrentRoom()->GetPlayer(1)), 7);
}

TEST(PlayerPropertyOutsideARoom, ResetsAreKeptForTheNextRoomWithoutTurnRoundOrPoints) {
  testing::ScopedMatchHost host;
  PunClient pun;
  PlayerProperty::InitProp(pun, pun.LocalPlayer());
  EXPECT_EQ(TypedProps::String(pun.LocalPlayer().customProperties, "A"), "artist-1");
  EXPECT_EQ(pun.LocalPlayer().customProperties.at("R"), Value::Byte(0));

  // A second client starts without properties, so a missing key shows that RestartProp did not
  // write it. With no room there is no turn or round to copy even though sync is requested, and
  // points are left alone.
  PunClient restarted;
  PlayerProperty::RestartProp(restarted, restarted.LocalPlayer(), true);
  const Properties& own = restarted.LocalPlayer().customProperties;
  EXPECT_EQ(own.count("R"), 0u);
  EXPECT_EQ(own.count("T"), 0u);
  EXPECT_EQ(own.count("P"), 0u);
  EXPECT_EQ(own.at("E"), Value::Byte(0));
}

TEST(PlayerPropertyOutsideARoom, WritesForAnotherPlayerAreIgnored) {
  PunClient pun;
  // The number and name belong to someone other than the local player. A write must change neither
  // that player nor the local one, and must leave nothing staged in the shared table.
  net::rooms::Player other{2, "other", {}, false};
  PlayerProperty::SetFinish(pun, other, Finish::Right);
  PlayerProperty::SetLineData(pun, other, 0, {1});
  PlayerProperty::SetEarned(pun, other, 3);
  EXPECT_TRUE(pun.LocalPlayer().customProperties.empty());
  EXPECT_TRUE(other.customProperties.empty());
  EXPECT_TRUE(PlayerProperty::hashtable.empty());
}

}  // namespace
}  // namespace quibbo
