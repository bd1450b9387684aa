// One room's state: its flags, properties, players by actor number and master
// client. Every change happens under the room's own lock and is broadcast to
// every player (the sender included) while the lock is held, so all players
// receive the room's changes in one order. Rooms are independent of each other.
// Thread-safe.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "net/rooms/messages.h"
#include "server/rooms/peer.h"
#include "server/rooms/property_table.h"
#include "server/rooms/room_settings.h"

namespace server::rooms {

class Room {
 public:
  // `home`: the I/O thread its players gather on (RoomService); 0 with one.
  Room(std::string name, const net::rooms::RoomOptions& options, const RoomSettings& settings, std::size_t home);

  // Whether `options` may create the room `name` under `settings` (property
  // limits, the room state limit).
  static net::rooms::ErrorCode CheckOptions(const std::string& name, const net::rooms::RoomOptions& options,
                                            const RoomSettings& settings);

  struct JoinResult {
    net::rooms::ErrorCode error = net::rooms::ErrorCode::Ok;
    std::int32_t actor = 0;
  };
  enum class JoinKind { Random, ByName, Creator };
  // Adds a player: the newcomer gets Joined with the full state, the others
  // PlayerEntered. Refused when the room is gone, closed or full; a random
  // join also skips invisible rooms; the creator enters a room made closed.
  JoinResult Join(const std::shared_ptr<Peer>& peer, const std::string& nickName, JoinKind kind);
  // Removes a player and hands the master role to the lowest remaining actor.
  // Returns true when the room became empty; it is then gone for good.
  bool Leave(std::int32_t actor);

  // The changes are taken over: they move into the table once broadcast.
  net::rooms::ErrorCode SetRoomProps(std::int32_t actor, net::rooms::Properties changes);
  net::rooms::ErrorCode SetOpen(std::int32_t actor, bool open);
  net::rooms::ErrorCode SetPlayerProps(std::int32_t byActor, std::int32_t actor, net::rooms::Properties changes);
  void SetNickName(std::int32_t actor, const std::string& nickName);

  const std::string& Name() const { return name_; }
  std::size_t Home() const { return home_; }
  // A hint read without the lock (random join scans many rooms); Join re-checks.
  bool LooksJoinable() const { return joinable_.load(std::memory_order_relaxed); }
  bool Gone() const;

 private:
  struct Player {
    std::weak_ptr<Peer> peer;
    std::string nickName;
    PropertyTable properties;
  };

  net::rooms::ErrorCode RefuseJoin(JoinKind kind) const;
  // The Joined message's size apart from the property tables, with every
  // seat taken by a player of the longest name, so that joins and name
  // changes never need a check.
  static std::size_t FixedStateBytes(const std::string& name, const net::rooms::RoomOptions& options,
                                     const RoomSettings& settings);
  // The property tables' part of the state, with `table` taking `tableBytes`.
  std::size_t TablesBytesAfter(const PropertyTable& table, std::size_t tableBytes) const;
  // Whether `changes` keep `table` within its limits and the room's whole
  // state within maxRoomStateBytes.
  net::rooms::ErrorCode CheckChange(const PropertyTable& table, const net::rooms::Properties& changes,
                                    std::size_t maxEntries, std::size_t maxBytes) const;
  net::rooms::Joined Snapshot(std::int32_t localActor) const;
  // Queues one encoded frame to every player but `except`: the bytes are shared.
  void Broadcast(const Frame& frame, std::int32_t except = 0) const;
  void UpdateJoinable();

  const std::string name_;
  const RoomSettings& settings_;
  const std::size_t home_;
  mutable std::mutex mutex_;
  std::uint8_t maxPlayers_;
  bool open_;
  bool visible_;
  std::vector<std::string> lobbyKeys_;
  std::size_t fixedStateBytes_;
  PropertyTable properties_;
  std::map<std::int32_t, Player> players_;  // ascending actor number
  std::int32_t nextActor_ = 1;
  std::int32_t master_ = 0;
  bool gone_ = false;
  std::atomic<bool> joinable_{false};
};

}  // namespace server::rooms
