// Reading the room's match state from a room copy: defaults for absent keys,
// exact types, places and the match clock.
#include <gtest/gtest.h>

#include <limits>

#include "game/frame/finish.h"
#include "game/match/room_property.h"

namespace quibbo {
namespace {

using net::rooms::Player;
using net::rooms::Properties;
using net::rooms::Room;
using net::rooms::Value;

// Only the custom properties are filled; the player list stays empty, so this room suits the
// readers that need no other players.
Room RoomWith(Properties properties) {
  Room room;
  room.customProperties = std::move(properties);
  return room;
}

// The state is boxed as a Byte under "f", where the finish queries look for it in each player's
// own properties, not in the room's.
Player WithFinish(int actor, Finish finish) {
  return Player{actor, "", {{"f", Value::Byte(static_cast<std::uint8_t>(finish))}}, false};
}

TEST(RoomPropertyReadTest, AbsentKeysReadAsTheirDefaults) {
  Room room;
  EXPECT_EQ(RoomProperty::GetRoomName(room), std::nullopt);
  EXPECT_EQ(RoomProperty::GetTurn(room), 0);
  EXPECT_EQ(RoomProperty::GetRound(room), 0);
  EXPECT_EQ(RoomProperty::GetDrawerPunID(room), 0);
  EXPECT_EQ(RoomProperty::GetBotName(room), std::nullopt);
  EXPECT_EQ(RoomProperty::GetTraceDoodleID(room), std::nullopt);
  // The ids default to -1, which keeps an absent key apart from a stored 0; turn and round cannot
  // make that distinction.
  EXPECT_EQ(RoomProperty::GetThemeID(room), -1);
  EXPECT_EQ(RoomProperty::GetAdjectID(room), -1);
  EXPECT_EQ(RoomProperty::GetTheme(room), "");
  EXPECT_EQ(RoomProperty::GetAdjective3(room), "");
  EXPECT_EQ(RoomProperty::GetStartTime32(room), 0);
  EXPECT_EQ(RoomProperty::GetPlace(room, Player{1, "", {}, false}), 0);
}

// A reader unboxes exactly the protocol's type; anything else is absent.
TEST(RoomPropertyReadTest, ValuesOfAnotherTypeReadAsAbsent) {
  // Every number here is plausible but in the wrong box: a reader that converted would return turn
  // 3, theme id 4, start 5, theme "A" and, for actor 1, place 1.
  Room room = RoomWith({{"T", Value::Int(3)},
                        {"I", Value::Byte(4)},
                        {"S", Value::Short(5)},
                        {"A", Value::Bytes({65})},
                        {"P", Value::Ints({1, 2, 3, 4})}});
  EXPECT_EQ(RoomProperty::GetTurn(room), 0);
  EXPECT_EQ(RoomProperty::GetThemeID(room), -1);
  EXPECT_EQ(RoomProperty::GetStartTime32(room), 0);
  EXPECT_EQ(RoomProperty::GetTheme(room), "");
  EXPECT_EQ(RoomProperty::GetPlace(room, Player{1, "", {}, false}), 0);
}

TEST(RoomPropertyReadTest, WidthsAreKept) {
  // The values sit where a wrong width or sign would show: 255 read as a signed byte gives -1, and
  // 300 cut to one byte gives 44.
  Room room = RoomWith({{"T", Value::Byte(255)},
                        {"I", Value::Short(-1)},
                        {"J", Value::Short(300)},
                        {"S", Value::Int(std::numeric_limits<std::int32_t>::min())}});
  EXPECT_EQ(RoomProperty::GetTurn(room), 255);
  EXPECT_EQ(RoomProperty::GetThemeID(room), -1);
  EXPECT_EQ(RoomProperty::GetAdjectID(room), 300);
  EXPECT_EQ(RoomProperty::GetStartTime32(room), std::numeric_limits<std::int32_t>::min());
}

TEST(RoomPropertyReadTest, PlaceIsThePositionOfTheActorInThePlaceList) {
  // A place is the index in the list plus one, and 0 when the actor is not listed. Actor 3 at
  // index 0 is first, actor 1 at index 1 is second, and actor 2 gets 0.
  Room room = RoomWith({{"P", Value::Bytes({3, 1, 0, 0})}});
  struct Case {
    int actor;
    int place;
  };
  for (Case c : {Case{3, 1}, Case{1, 2}, Case{2, 0}}) {
    EXPECT_EQ(RoomProperty::GetPlace(room, Player{c.actor, "", {}, false}), c.place) << "actor " << c.actor;
  }
}

TEST(RoomPropertyReadTest, MatchClockIsZeroWithoutATurnAndWrapsWithTheServerClock) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  struct Case {
    std::int32_t start;
    std::int32_t now;
    float seconds;
  };
  // The result is now minus start in milliseconds, divided by 1000, except that a start of 0 gives
  // 0. In the wrapped case 499 steps reach the maximum, one more lands on the minimum and 500
  // follow: 1000 ms. Without 32-bit wrapping the difference would be about -4294966 seconds. A
  // negative result is kept, not clamped to 0.
  const Case cases[] = {
      {0, 123456, 0.0f},               // no turn
      {1000, 3500, 2.5f},              //
      {kMax - 499, kMin + 500, 1.0f},  // the server clock wrapped during the turn
      {5000, 4000, -1.0f},             // a start just ahead of this peer's estimate
  };
  for (const Case& c : cases) {
    Room room = RoomWith({{"S", Value::Int(c.start)}});
    EXPECT_FLOAT_EQ(RoomProperty::GetTime(room, c.now), c.seconds) << "start " << c.start << " now " << c.now;
  }
}

TEST(RoomPropertyReadTest, FinishQueriesCountEveryPlayerTheDrawerIncluded) {
  struct Case {
    std::vector<Finish> states;
    bool finished;
    bool correct;
    int right;
  };
  // The drawer's Finish state satisfies both "everyone" queries but is not a right answer, so
  // three players give a count of 2 in the first row. One Null is enough to make both queries
  // false.
  const Case cases[] = {
      {{Finish::Finish, Finish::Right, Finish::Right}, true, true, 2},
      {{Finish::Finish, Finish::Right, Finish::Null}, false, false, 1},
      {{Finish::Finish, Finish::Right, Finish::Wrong}, true, false, 1},
      {{Finish::Finish, Finish::Right, Finish::Entry}, true, false, 1},  // a late entrant finished, not correct
  };
  for (const Case& c : cases) {
    Room room;
    for (std::size_t i = 0; i < c.states.size(); ++i) {
      // Actor numbers start at 1, so the loop index is shifted by one.
      room.players.push_back(WithFinish(static_cast<int>(i) + 1, c.states[i]));
    }
    std::string input = "states";
    for (Finish f : c.states) input += " " + std::to_string(static_cast<int>(f));
    EXPECT_EQ(RoomProperty::IsEveryoneFinished(room), c.finished) << input;
    EXPECT_EQ(RoomProperty::IsEveryoneCorrect(room), c.correct) << input;
    EXPECT_EQ(RoomProperty::GetNumberOfRightAnswer(room), c.right) << input;
  }
}

}  // namespace
}  // namespace quibbo
