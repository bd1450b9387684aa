// The directory of rooms: rooms by version and name, random join, create by
// name and join by name. Only players of the same version (application and
// game version together) see each other's rooms.
// Thread-safe. Lock order: the lobby's lock, then a room's lock, never back.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "net/rooms/messages.h"
#include "server/rooms/peer.h"
#include "server/rooms/room.h"
#include "server/rooms/room_metrics.h"
#include "server/rooms/room_settings.h"

namespace server::rooms {

class Lobby {
 public:
  Lobby(const RoomSettings& settings, RoomMetrics& metrics) : settings_(settings), metrics_(metrics) {}

  struct Placement {
    net::rooms::ErrorCode error = net::rooms::ErrorCode::Ok;
    std::shared_ptr<Room> room;
    std::int32_t actor = 0;
  };

  // Joins the first open, visible, not full room of the version (by name).
  Placement JoinRandom(const std::string& version, const std::shared_ptr<Peer>& peer, const std::string& nickName);
  // Creates the named room and joins it as its first player and master
  // client; the room's players gather on I/O thread `home` (Room::Home).
  Placement Create(const std::string& version, const net::rooms::CreateRoom& request,
                   const std::shared_ptr<Peer>& peer, const std::string& nickName, std::size_t home);
  Placement JoinByName(const std::string& version, const std::string& name, const std::shared_ptr<Peer>& peer,
                       const std::string& nickName);

  // Forgets a room that its last player left.
  void Remove(const std::string& version, const std::shared_ptr<Room>& room);

 private:
  using RoomsByName = std::map<std::string, std::shared_ptr<Room>, std::less<>>;

  const RoomSettings& settings_;
  RoomMetrics& metrics_;
  std::mutex mutex_;
  std::unordered_map<std::string, RoomsByName> versions_;
  std::size_t roomCount_ = 0;
};

}  // namespace server::rooms
