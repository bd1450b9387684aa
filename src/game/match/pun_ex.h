// Queries over the current room's player list (ascending actor number): a
// player by actor number, a player's position in the list, and the drawer
// rotation. Static; main thread only (the list is the room client's).
#pragma once

#include <cstdint>
#include <vector>

#include "game/match/pun_client.h"
#include "net/rooms/room_state.h"

namespace quibbo {

class PunEx {
 public:
  PunEx() = delete;

  using PlayerList = std::vector<net::rooms::Player>;

  // The player with that actor number in the current room, or null.
  static const net::rooms::Player* GetPlayer(const PunClient& pun, int actorNumber);
  // The first actor number above `actorNumber` in list order, else the first in
  // the list, 0 for an empty list: each turn's drawer follows the previous one.
  static int GetNextPlayer(const PunClient& pun, int actorNumber);
  static int GetNextPlayer(int actorNumber, const PlayerList& playerList);
  // The 0-based position in the list, or -1.
  static int GetPlayerIndexOfList(const PunClient& pun, int actorNumber);
  static int GetPlayerIndexOfList(int actorNumber, const PlayerList& playerList);

 private:
  static const PlayerList& Players(const PunClient& pun);
};

}  // namespace quibbo
