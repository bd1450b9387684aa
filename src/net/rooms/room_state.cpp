/*
 * Builds and edits the room copy. FromJoined fills a new Room from the server's message and adds
 * each player through AddPlayer, which keeps the list sorted; GetPlayer's binary search depends on
 * that order.
 */
#include "net/rooms/room_state.h"

#include <algorithm>

namespace net::rooms {

const Player* Room::GetPlayer(std::int32_t actorNumber) const {
  auto it = std::lower_bound(players.begin(), players.end(), actorNumber,
                             [](const Player& p, std::int32_t a) { return p.actorNumber < a; });
  return it != players.end() && it->actorNumber == actorNumber ? &*it : nullptr;
}

// The pointer leads into the players vector, so adding or removing a player can invalidate it.
Player* Room::GetPlayer(std::int32_t actorNumber) {
  return const_cast<Player*>(static_cast<const Room*>(this)->GetPlayer(actorNumber));
}

Room Room::FromJoined(const Joined& joined) {
  Room room;
  room.name = joined.name;
  room.maxPlayers = joined.room.maxPlayers;
  room.isOpen = joined.room.open;
  room.isVisible = joined.room.visible;
  room.lobbyKeys = joined.room.lobbyKeys;
  room.customProperties = joined.room.properties;
  room.masterClientId = joined.masterActor;
  for (const auto& p : joined.players) {
    room.AddPlayer(Player{p.actor, p.nickName, p.properties, p.actor == joined.localActor});
  }
  return room;
}

void Room::AddPlayer(Player player) {
  auto it = std::lower_bound(players.begin(), players.end(), player.actorNumber,
                             [](const Player& p, std::int32_t a) { return p.actorNumber < a; });
  if (it != players.end() && it->actorNumber == player.actorNumber) {
    *it = std::move(player);
  } else {
    // With players 1 and 3, adding 2 finds 3 as the first number not below it and inserts before
    // it.
    players.insert(it, std::move(player));
  }
}

Player Room::RemovePlayer(std::int32_t actorNumber) {
  auto it = std::find_if(players.begin(), players.end(),
                         [actorNumber](const Player& p) { return p.actorNumber == actorNumber; });
  // A default Player has actorNumber 0, which ApplyPlayerLeft tests to skip its callback.
  if (it == players.end()) return {};
  Player out = std::move(*it);
  players.erase(it);
  return out;
}

}  // namespace net::rooms
