// The room's match state across several devices on a real server: the round
// rule, the typed turn set-up as every peer reads it, the master's place keeping
// and the hand-over of the master role.
#include <gtest/gtest.h>

#include "game/match/player_property.h"
#include "game/match/pun_ex.h"
#include "game/match/typed_props.h"
#include "match_fixture.h"
#include "support/log_capture.h"

namespace quibbo::testing {
namespace {

using net::rooms::Properties;
using net::rooms::Value;

using MatchRoomTest = MatchServerTest;

// Reads the turn from this peer's own copy of the room, which can lag behind the master's until
// the next Pump. Round works the same way.
int Turn(const MatchPeer& p) { return RoomProperty::GetTurn(p.Room()); }
int Round(const MatchPeer& p) { return RoomProperty::GetRound(p.Room()); }

TEST_F(MatchRoomTest, RoundsStartWithTheThirdPlayerAndThenCloseTheRoom) {
  MatchPeer& a = Creator();
  // The turn goes from 1 to 2 with one player present; the round stays at 0.
  RoomProperty::SetNextTurn(a.pun);
  ASSERT_TRUE(Pump([&] { return Turn(a) == 2; }));
  MatchPeer& b = Joiner();
  EXPECT_EQ(Turn(b), 2) << "a joiner sees the state at once";

  // The second step, with two players, is the case just below the limit: turn 3, still round 0 and
  // an open room.
  RoomProperty::SetNextTurn(a.pun);
  ASSERT_TRUE(Pump([&] { return Turn(b) == 3; }));
  EXPECT_EQ(Round(b), 0) << "two players: the round does not start";
  EXPECT_TRUE(b.Room().isOpen);

  MatchPeer& c = Joiner();
  RoomProperty::SetNextTurn(a.pun);
  // Waits for both guests to see the room closed, because the checks below read their copies and
  // `late` must find no open room.
  ASSERT_TRUE(Pump([&] { return Turn(c) == 4 && !c.Room().isOpen && !b.Room().isOpen; }));
  EXPECT_EQ(Round(b), 1);
  EXPECT_EQ(Round(c), 1);

  MatchPeer& late = Connected();
  late.pun.Client().JoinRandomRoom();
  ASSERT_TRUE(Pump([&] { return late.Saw("join random failed NoMatchFound"); })) << "a running match admits nobody";

  // Once counted, every turn change counts, whatever the player count.
  c.pun.Client().Disconnect();
  // The player has to be gone from the master's copy first, so that the next turn change really
  // happens with two players. The round still goes from 1 to 2.
  ASSERT_TRUE(Pump([&] { return a.Room().PlayerCount() == 2; }));
  RoomProperty::SetNextTurn(a.pun);
  ASSERT_TRUE(Pump([&] { return Turn(b) == 5; }));
  EXPECT_EQ(Round(b), 2);
}

TEST_F(MatchRoomTest, EveryPeerReadsTheTurnSetUpWithTheProtocolTypes) {
  MatchPeer& a = Creator();
  MatchPeer& b = Joiner();
  // Theme and adjectives are not arguments of SetupTurn; it takes them from TurnState, so they
  // must be set before the call.
  TurnState::themeID = 300;
  TurnState::currentTheme = "ロケット";
  TurnState::adjectID = 11;
  TurnState::adjects = {"いぬの", "ねこの", "あかい"};
  RoomProperty::SetupTurn(a.pun, b.Actor(), "", "doodle-7", -123456);
  // The start time is 0 until a turn is set up. It can be negative, as here, so test it against 0
  // and not for being greater.
  ASSERT_TRUE(Pump([&] { return RoomProperty::GetStartTime32(b.Room()) != 0; }));

  // "T" is still 1 because setting up a turn does not advance it, "D" is b's actor number, and "P"
  // has one empty byte for each of the four possible players.
  const Properties expected = {
      {"N", Value::String("room0")},  {"L", Value::Byte(kTimeLimit)},    {"T", Value::Byte(1)},
      {"D", Value::Byte(2)},          {"BN", Value::String("")},         {"TD", Value::String("doodle-7")},
      {"I", Value::Short(300)},       {"A", Value::String("ロケット")},  {"J", Value::Short(11)},
      {"j", Value::String("いぬの")}, {"j2", Value::String("ねこの")},   {"j3", Value::String("あかい")},
      {"R", Value::Byte(0)},          {"P", Value::Bytes({0, 0, 0, 0})}, {"S", Value::Int(-123456)},
  };
  EXPECT_EQ(b.Room().customProperties, expected);
  EXPECT_EQ(RoomProperty::GetTimeLimit(b.Room()), kTimeLimit);
  EXPECT_EQ(RoomProperty::GetDrawerPunID(b.Room()), 2);
  EXPECT_EQ(RoomProperty::GetThemeID(b.Room()), 300);
  EXPECT_EQ(RoomProperty::GetAdjective2(b.Room()), "ねこの");
  EXPECT_EQ(RoomProperty::GetTraceDoodleID(b.Room()), "doodle-7");
  EXPECT_EQ(RoomProperty::GetRoomName(b.Room()), "room0");
  EXPECT_EQ(b.Room().lobbyKeys, std::vector<std::string>{"N"});
  EXPECT_EQ(b.Room().maxPlayers, 4);
}

// Three players in round 1: the master (1) and two guessers (2, 3).
class PlaceKeeping : public MatchServerTest {
 protected:
  // The order of joining gives the actor numbers 1, 2 and 3. With three players present, one turn
  // change starts round 1, and waiting for all peers keeps a later Sync from taking over the old
  // round.
  void SetUp() override {
    MatchServerTest::SetUp();
    master = &Creator();
    two = &Joiner();
    three = &Joiner();
    RoomProperty::SetNextTurn(master->pun);
    ASSERT_TRUE(Pump([&] { return EveryRound(1); }));
  }
  bool EveryRound(int round) {
    for (MatchPeer* p : All()) {
      if (RoomProperty::GetRound(p->Room()) != round) return false;
    }
    return true;
  }
  // The player's state belongs to this round and turn.
  void Sync(MatchPeer& p) { PlayerProperty::RestartProp(p.pun, p.pun.LocalPlayer(), true); }
  void Right(MatchPeer& p) { PlayerProperty::SetFinish(p.pun, p.pun.LocalPlayer(), Finish::Right); }
  // The master sees `p` with that finish state.
  bool MasterSees(const MatchPeer& p, Finish finish) {
    const auto* seen = master->Room().GetPlayer(p.Actor());
    return seen && PlayerProperty::GetFinish(*seen) == finish;
  }
  // Gives an empty list when the property is missing, which differs from four zeros, so a wait for
  // cleared places cannot be met by a missing value.
  std::vector<std::uint8_t> Places(const MatchPeer& p) {
    const auto* places = TypedProps::Bytes(p.Room().customProperties, RoomProperty::KeyPlace8x4);
    return places ? *places : std::vector<std::uint8_t>{};
  }
  // Moves the start into the past on the server's clock. With 2000 the turn is already two seconds
  // old, beyond the first second in which no answer is placed; 0 tests that second itself.
  void StartTurn(std::int32_t startedMsAgo) {
    RoomProperty::SetupTurn(master->pun, master->Actor(), "", "", master->pun.ServerTimestamp() - startedMsAgo);
    ASSERT_TRUE(Pump([&] { return RoomProperty::GetStartTime32(two->Room()) != 0; }));
  }

  MatchPeer* master = nullptr;
  MatchPeer* two = nullptr;
  MatchPeer* three = nullptr;
};

TEST_F(PlaceKeeping, RightAnswersInOneFrameArePlacedByActorNumber) {
  for (MatchPeer* p : {master, two, three}) Sync(*p);
  StartTurn(2000);
  // Player 3 answers first on purpose: the expected {2, 3, 0, 0} then shows that answers the
  // master handles together go by actor number and not by sending order.
  Right(*three);
  Right(*two);
  // Only the guessers' dispatches run until the master has both answers in hand.
  ASSERT_TRUE(Pump([&] { return MasterSees(*two, Finish::Right) && MasterSees(*three, Finish::Right); }));
  RoomProperty::UpdatePlace(master->pun);
  ASSERT_TRUE(Pump([&] { return Places(*three) == std::vector<std::uint8_t>{2, 3, 0, 0}; }));
  // Places count from 1 and 0 means none: player 2 sits in the first byte, player 3 in the second,
  // and the master gave no answer.
  EXPECT_EQ(RoomProperty::GetPlace(three->Room(), *three->Room().GetPlayer(2)), 1);
  EXPECT_EQ(RoomProperty::GetPlace(three->Room(), *three->Room().GetPlayer(3)), 2);
  EXPECT_EQ(RoomProperty::GetPlace(three->Room(), *three->Room().GetPlayer(1)), 0);
}

TEST_F(PlaceKeeping, PlacesKeepTheOrderInWhichTheMasterSawTheAnswers) {
  Sync(*master);
  Sync(*three);  // player 2 keeps the state of round 0, as if it had not synchronised yet
  StartTurn(0);
  Right(*three);
  ASSERT_TRUE(Pump([&] { return MasterSees(*three, Finish::Right); }));
  RoomProperty::UpdatePlace(master->pun);
  // Reads the master's own written values, so no Pump is needed to see what UpdatePlace decided.
  EXPECT_EQ(master->pun.WrittenRoomProperties().at("P"), Value::Bytes({0, 0, 0, 0}))
      << "nothing is placed in the first second";

  StartTurn(2000);
  Right(*two);
  ASSERT_TRUE(Pump([&] { return MasterSees(*two, Finish::Right); }));
  RoomProperty::UpdatePlace(master->pun);
  // The master's own right answer comes next, before its place write has come back.
  Right(*master);
  // The list that holds player 3 may not be back from the server yet. This call has to build on
  // the written one, or player 1 would take the first place.
  RoomProperty::UpdatePlace(master->pun);
  ASSERT_TRUE(Pump([&] {
    return Places(*two) == std::vector<std::uint8_t>{3, 1, 0, 0};
  })) << "player 2 is not placed for another round; the master's answer follows player 3's";

  Sync(*two);
  // Player 2 was already seen as right, so the cleared state must arrive first; otherwise the next
  // wait would be met by the old answer.
  ASSERT_TRUE(Pump([&] { return MasterSees(*two, Finish::Null); }));
  Right(*two);
  ASSERT_TRUE(Pump([&] { return MasterSees(*two, Finish::Right); }));
  RoomProperty::UpdatePlace(master->pun);
  // The second call must change nothing: a player who already has a place is not added again.
  RoomProperty::UpdatePlace(master->pun);
  ASSERT_TRUE(Pump([&] { return Places(*three) == std::vector<std::uint8_t>{3, 1, 2, 0}; }));
  EXPECT_EQ(RoomProperty::GetNumberOfRightAnswer(three->Room()), 3);

  RoomProperty::SetNextTurn(master->pun);
  ASSERT_TRUE(Pump([&] { return Places(*two) == std::vector<std::uint8_t>{0, 0, 0, 0}; })) << "cleared at turn end";
}

TEST_F(MatchRoomTest, TheLowestRemainingActorTakesOverAsMaster) {
  LogCapture log;
  MatchPeer& a = Creator();
  MatchPeer& b = Joiner();
  MatchPeer& c = Joiner();
  ASSERT_EQ(c.Actor(), 3);

  // Taken before the calls below, so that any update they cause at the master shows as a
  // difference.
  int updatesBefore = a.roomUpdates;
  // All three calls are for the master only, and c is not the master. They have to stop on c's own
  // device with a logged error.
  RoomProperty::SetNextTurn(c.pun);
  RoomProperty::SetupTurn(c.pun, 3, "", "", 5);
  RoomProperty::AdjustTimeToFinish(c.pun, 60);
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "ERROR! Is not Master"));
  // Two signs would give a sent request away: a room update at the master or a refusal from the
  // server. Neither may appear within 300 ms.
  ASSERT_FALSE(PumpPeers(
      All(), [&] { return a.roomUpdates != updatesBefore || c.Saw("refused NotMaster"); }, nullptr,
      std::chrono::milliseconds(300)))
      << "nothing was sent";

  a.pun.Client().Disconnect();
  // Both remaining peers must have seen the master leave, because the checks below read b's and
  // c's own views.
  ASSERT_TRUE(Pump([&] { return b.Saw("left 1") && c.Saw("left 1"); }));
  EXPECT_TRUE(b.pun.IsMasterClient());
  EXPECT_EQ(c.Room().masterClientId, 2);
  EXPECT_EQ(PunEx::GetPlayerIndexOfList(c.pun, 1), -1);
  EXPECT_EQ(PunEx::GetPlayer(c.pun, 1), nullptr);
  // Actor 1 is gone, so the player after 3 wraps round to 2, the lowest one left.
  EXPECT_EQ(PunEx::GetNextPlayer(c.pun, 3), 2);

  RoomProperty::SetNextTurn(b.pun);
  // The turn goes from 1 to 2, which also shows that c's earlier call did not advance it.
  ASSERT_TRUE(Pump([&] { return Turn(c) == 2; })) << "the new master carries on with the same properties";
}

}  // namespace
}  // namespace quibbo::testing
