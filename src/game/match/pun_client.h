// The game's handle on one room-service connection: the room client, plus what
// the match's property code needs on top of it.
// - The local player's own properties, applied here at once and kept outside
//   rooms too: each player is the only writer of its own properties, so the
//   table the player wrote is what every peer will see. It is sent as one update
//   on every join, so a property set while connecting (the artist id) reaches
//   the room.
// - The room writes still on their way: the master's read-modify-write steps
//   (places, turn counter) read the room with them applied, so two steps a round
//   trip apart do not both start from the same old value.
// Everything else the peers read comes from the server's broadcast, in one order.
// Threading: that of the room client (the thread that calls Dispatch).
#pragma once

#include <deque>
#include <memory>

#include "net/rooms/room_client.h"

namespace quibbo {

class PunClient : private net::rooms::RoomCallbacks {
 public:
  explicit PunClient(std::shared_ptr<net::rooms::ClientNetwork> network = nullptr);
  PunClient(const PunClient&) = delete;
  PunClient& operator=(const PunClient&) = delete;

  // Gets every room-client callback after this class has seen it.
  void SetCallbacks(net::rooms::RoomCallbacks* callbacks) { target_ = callbacks; }
  net::rooms::RoomClient& Client() { return client_; }
  const net::rooms::RoomClient& Client() const { return client_; }
  void Dispatch() { client_.Dispatch(); }

  bool InRoom() const { return client_.InRoom(); }
  const net::rooms::Room* CurrentRoom() const { return client_.CurrentRoom(); }
  bool IsMasterClient() const { return client_.IsMasterClient(); }
  std::int32_t ServerTimestamp() const { return client_.ServerTimestamp(); }

  // The local player with the properties it wrote (actor 0 outside a room).
  const net::rooms::Player& LocalPlayer() const;
  // Whether `player` is the local player (its own table or its entry in the room).
  bool IsLocal(const net::rooms::Player& player) const;
  // Applies the changes to the local player and sends them when in a room.
  // False, changing nothing, when they cannot be sent.
  bool SetLocalProperties(const net::rooms::Properties& changes);

  // Sends room changes and remembers them until their broadcast comes back.
  bool SetRoomProperties(const net::rooms::Properties& changes);
  // The current room's properties with the writes still on their way applied.
  net::rooms::Properties WrittenRoomProperties() const;
  // Whether room writes of this client still wait for their broadcast.
  bool RoomWritesPending() const { return !pendingRoomWrites_.empty(); }

 private:
  void OnConnectedToMaster() override;
  void OnJoinRandomFailed(net::rooms::ErrorCode code, const std::string& message) override;
  void OnJoinRoomFailed(net::rooms::ErrorCode code, const std::string& message) override;
  void OnCreateRoomFailed(net::rooms::ErrorCode code, const std::string& message) override;
  void OnJoinedRoom() override;
  void OnLeftRoom() override;
  void OnPlayerEnteredRoom(const net::rooms::Player& player) override;
  void OnPlayerLeftRoom(const net::rooms::Player& player) override;
  void OnMasterClientSwitched(const net::rooms::Player& newMaster) override;
  void OnRoomPropertiesUpdate(const net::rooms::Properties& changed, int byActor) override;
  void OnPlayerPropertiesUpdate(const net::rooms::Player& player, const net::rooms::Properties& changed) override;
  void OnRoomOpenChanged(bool open) override;
  void OnPlayersOnline(int count) override;
  void OnRequestRefused(net::rooms::MessageType request, net::rooms::ErrorCode code,
                        const std::string& message) override;
  void OnDisconnected(net::rooms::DisconnectCause cause) override;

  net::rooms::RoomClient client_;
  net::rooms::RoomCallbacks* target_ = nullptr;
  mutable net::rooms::Player local_;
  std::deque<net::rooms::Properties> pendingRoomWrites_;
};

}  // namespace quibbo
