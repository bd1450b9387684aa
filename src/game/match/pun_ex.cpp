/*
 * Looks up players in the current room, or in a list handed in; outside a room the list counts as
 * empty, so the answers are null, 0 or -1.
 */
#include "game/match/pun_ex.h"

namespace quibbo {

const PunEx::PlayerList& PunEx::Players(const PunClient& pun) {
  // Static because the function returns a reference, which must outlive the call.
  static const PlayerList none;
  const net::rooms::Room* room = pun.CurrentRoom();
  return room ? room->players : none;
}

const net::rooms::Player* PunEx::GetPlayer(const PunClient& pun, int actorNumber) {
  const net::rooms::Room* room = pun.CurrentRoom();
  return room ? room->GetPlayer(actorNumber) : nullptr;
}

int PunEx::GetNextPlayer(const PunClient& pun, int actorNumber) { return GetNextPlayer(actorNumber, Players(pun)); }

int PunEx::GetNextPlayer(int actorNumber, const PlayerList& playerList) {
  if (playerList.empty()) return 0;
  // Relies on ascending order: with players 1, 3 and 4, the drawer after 3 is 4, after 4 it is 1,
  // and after a departed 2 it is 3.
  for (const net::rooms::Player& player : playerList) {
    if (player.actorNumber > actorNumber) return player.actorNumber;
  }
  return playerList.front().actorNumber;
}

int PunEx::GetPlayerIndexOfList(const PunClient& pun, int actorNumber) {
  return GetPlayerIndexOfList(actorNumber, Players(pun));
}

int PunEx::GetPlayerIndexOfList(int actorNumber, const PlayerList& playerList) {
  for (std::size_t i = 0; i < playerList.size(); ++i) {
    if (playerList[i].actorNumber == actorNumber) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace quibbo
