// What a room client tells the game. Every callback runs inside the client's
// Dispatch, on the thread that calls it (the game's main thread), after the
// client's room copy already shows the change. Callbacks may call the client
// (join, create, set properties, disconnect) but must not destroy it.
#pragma once

#include <string>

#include "net/rooms/codes.h"
#include "net/rooms/messages.h"
#include "net/rooms/room_state.h"

namespace net::rooms {

class RoomCallbacks {
 public:
  virtual ~RoomCallbacks() = default;

  virtual void OnConnectedToMaster() {}
  virtual void OnJoinRandomFailed(ErrorCode /*code*/, const std::string& /*message*/) {}
  virtual void OnJoinRoomFailed(ErrorCode /*code*/, const std::string& /*message*/) {}
  virtual void OnCreateRoomFailed(ErrorCode /*code*/, const std::string& /*message*/) {}
  virtual void OnJoinedRoom() {}
  virtual void OnLeftRoom() {}
  virtual void OnPlayerEnteredRoom(const Player& /*player*/) {}
  virtual void OnPlayerLeftRoom(const Player& /*player*/) {}
  virtual void OnMasterClientSwitched(const Player& /*newMaster*/) {}
  // `byActor` made the change; every peer, the writer included, gets it.
  virtual void OnRoomPropertiesUpdate(const Properties& /*changed*/, int /*byActor*/) {}
  virtual void OnPlayerPropertiesUpdate(const Player& /*player*/, const Properties& /*changed*/) {}
  virtual void OnRoomOpenChanged(bool /*open*/) {}
  virtual void OnPlayersOnline(int /*count*/) {}
  // A request the server refused (a write by a non-master, another player's
  // properties, a limit), other than join and create failures.
  virtual void OnRequestRefused(MessageType /*request*/, ErrorCode /*code*/, const std::string& /*message*/) {}
  virtual void OnDisconnected(DisconnectCause /*cause*/) {}
};

}  // namespace net::rooms
