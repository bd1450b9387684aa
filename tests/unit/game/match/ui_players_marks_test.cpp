// The players panel's mark for one player: how the player answered this turn,
// and the place once the match counts rounds and the master has placed it.
#include <gtest/gtest.h>

#include "game/frame/finish.h"
#include "game/match/room_property.h"
#include "game/match/ui_players.h"

namespace quibbo {
namespace {

using net::rooms::Player;
using net::rooms::Room;
using net::rooms::Value;

// The round is narrowed to one byte, so cases must stay within 0 to 255. The places are actor
// numbers in finishing order, with 0 for a slot not yet taken.
Room RoomWith(int round, std::vector<std::uint8_t> places) {
  Room room;
  room.customProperties[RoomProperty::KeyRound8] = Value::Byte(static_cast<std::uint8_t>(round));
  room.customProperties[RoomProperty::KeyPlace8x4] = Value::Bytes(std::move(places));
  return room;
}

Player PlayerWith(int actor, Finish finish) {
  Player player;
  player.actorNumber = actor;
  player.customProperties["f"] = Value::Byte(static_cast<std::uint8_t>(finish));
  return player;
}

TEST(UIPlayersMarks, ByFinishStateRoundAndPlace) {
  struct Case {
    const char* what;
    int round;
    std::vector<std::uint8_t> places;
    int actor;
    Finish finish;
    const char* mark;
  };
  // A number appears only for a right answer, in a round other than 0, by an actor found in the
  // place list: with {2, 4, 0, 0} actor 4 is at index 1 and gets "2". Actor 2 heads the list in
  // the round 0 row too, yet still gets the circle. The drawer, who is not in the list, gets the
  // circle as well.
  const Case cases[] = {
      {"not answered", 3, {0, 0, 0, 0}, 2, Finish::Null, ""},
      {"wrong", 3, {0, 0, 0, 0}, 2, Finish::Wrong, "x"},
      {"right in round 0: no places yet", 0, {2, 0, 0, 0}, 2, Finish::Right, "○"},
      {"first right guesser", 3, {2, 4, 0, 0}, 2, Finish::Right, "1"},
      {"second right guesser", 3, {2, 4, 0, 0}, 4, Finish::Right, "2"},
      {"right, not placed yet", 3, {2, 0, 0, 0}, 3, Finish::Right, "○"},
      {"the drawer finished", 3, {0, 0, 0, 0}, 1, Finish::Finish, "○"},
      {"joined too late", 3, {0, 0, 0, 0}, 5, Finish::Entry, "-"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UIPlayers::MarkText(RoomWith(c.round, c.places), PlayerWith(c.actor, c.finish)), c.mark) << c.what;
  }
}

}  // namespace
}  // namespace quibbo
