// The drawer rotation and list positions over a room's player list.
#include "game/match/pun_ex.h"

#include <gtest/gtest.h>

namespace quibbo {
namespace {

PunEx::PlayerList Actors(std::initializer_list<int> actors) {
  PunEx::PlayerList list;
  for (int a : actors) list.push_back(net::rooms::Player{a, "p" + std::to_string(a), {}, false});
  return list;
}

TEST(PunExTest, NextPlayerFollowsInActorOrderAndWraps) {
  struct Case {
    std::vector<int> actors;
    int from;
    int next;
  };
  const Case cases[] = {
      {{2, 5, 7}, 5, 7},
      {{2, 5, 7}, 7, 2},
      {{2, 5, 7}, 0, 2},  // after a recorded doodle (drawer 0) the
                          // lowest draws
      {{2, 5, 7}, 3, 5},
      {{2, 5, 7}, 9, 2},  // a drawer who left: the next one above, or wrap
      {{1, 2}, 1, 2},
      {{1, 2}, 2, 1},
      {{4}, 4, 4},
      {{}, 3, 0},
  };
  for (const Case& c : cases) {
    PunEx::PlayerList list;
    for (int a : c.actors) list.push_back(net::rooms::Player{a, "", {}, false});
    EXPECT_EQ(PunEx::GetNextPlayer(c.from, list), c.next) << "from " << c.from << " among " << c.actors.size();
  }
}

TEST(PunExTest, IndexOfListIsThePositionOrMinusOne) {
  auto list = Actors({2, 5, 7});
  EXPECT_EQ(PunEx::GetPlayerIndexOfList(2, list), 0);
  EXPECT_EQ(PunEx::GetPlayerIndexOfList(7, list), 2);
  EXPECT_EQ(PunEx::GetPlayerIndexOfList(3, list), -1);
  EXPECT_EQ(PunEx::GetPlayerIndexOfList(0, Actors({})), -1);
}

TEST(PunExTest, OutsideARoomThereAreNoPlayers) {
  PunClient pun;
  EXPECT_EQ(PunEx::GetPlayer(pun, 1), nullptr);
  EXPECT_EQ(PunEx::GetNextPlayer(pun, 1), 0);
  EXPECT_EQ(PunEx::GetPlayerIndexOfList(pun, 1), -1);
}

}  // namespace
}  // namespace quibbo
