// The client's copy of the current room: its name, flags, properties and
// players in ascending actor number. Owned by the room client and changed only
// in its Dispatch, on the game's main thread; read there too.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "net/rooms/messages.h"
#include "net/rooms/value.h"

namespace net::rooms {

struct Player {
  std::int32_t actorNumber = 0;
  std::string nickName;
  Properties customProperties;
  bool isLocal = false;
};

struct Room {
  std::string name;
  std::uint8_t maxPlayers = 0;
  bool isOpen = true;
  bool isVisible = true;
  std::vector<std::string> lobbyKeys;
  Properties customProperties;
  std::vector<Player> players;  // ascending actor number
  std::int32_t masterClientId = 0;

  const Player* GetPlayer(std::int32_t actorNumber) const;
  Player* GetPlayer(std::int32_t actorNumber);
  int PlayerCount() const { return static_cast<int>(players.size()); }

  static Room FromJoined(const Joined& joined);
  // Inserts in actor order (replacing a player with the same number).
  void AddPlayer(Player player);
  // Removes and returns the player (actor 0 when unknown).
  Player RemovePlayer(std::int32_t actorNumber);
};

}  // namespace net::rooms
