// The game's client of the room service: connect (or go offline), find or
// create a room, read the current room and its players, write room and player
// properties, read the server clock and the players-online count.
//
// Threading: every method and every callback belongs to one thread, the one
// that calls Dispatch (the game's main thread). The network work runs on a
// ClientNetwork thread and never calls game code: what arrives waits until the
// next Dispatch, which applies it to the room copy and then runs the callbacks.
// Writes are not applied locally: each change comes back from the server's
// broadcast, so every peer, the writer included, applies all changes in one
// order. Offline mode needs no server and applies changes at once.
// Several clients may live in one process.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "net/rooms/client_connection.h"
#include "net/rooms/client_network.h"
#include "net/rooms/room_callbacks.h"
#include "net/rooms/room_state.h"

namespace net::rooms {

enum class ClientState { Disconnected, Connecting, ConnectedToMaster, Joining, Joined, Leaving };

const char* ClientStateName(ClientState state);

class RoomClient {
 public:
  // Without a network, the client makes its own thread.
  explicit RoomClient(std::shared_ptr<ClientNetwork> network = nullptr);
  ~RoomClient();
  RoomClient(const RoomClient&) = delete;
  RoomClient& operator=(const RoomClient&) = delete;

  void SetCallbacks(RoomCallbacks* callbacks) { callbacks_ = callbacks; }
  // Called on a network thread whenever something waits for Dispatch (load
  // drivers use it to wake up; the game just dispatches every frame).
  void SetWakeup(std::function<void()> wakeup) { wakeup_ = std::move(wakeup); }

  // Starts connecting; OnConnectedToMaster or OnDisconnected(ConnectFailed) follows.
  // Players meet only when both the application and the game versions match.
  bool Connect(const ClientSettings& settings, const std::string& gameVersion);
  // Leaves any connection and reports connected at once, with no server.
  void ConnectOffline();
  // Ends the connection (or offline mode); OnDisconnected follows with
  // ClientDisconnect (None in offline mode).
  void Disconnect();

  bool JoinRandomRoom();
  bool CreateRoom(const std::string& name, const RoomOptions& options);
  bool JoinRoom(const std::string& name);
  bool LeaveRoom();

  // Null values delete keys. False when not in a room or a value cannot be
  // sent (a key or value beyond what the protocol can carry); the server may
  // still refuse it (OnRequestRefused), for example a room write by a player
  // who is not the master client.
  bool SetRoomProperties(const Properties& changes);
  bool SetPlayerProperties(std::int32_t actorNumber, const Properties& changes);
  bool SetRoomOpen(bool open);
  void SetNickName(const std::string& nickName);

  ClientState State() const { return state_; }
  bool IsConnectedToMaster() const {
    return state_ != ClientState::Disconnected && state_ != ClientState::Connecting;
  }
  bool InRoom() const { return room_ != nullptr; }
  bool OfflineMode() const { return offline_; }
  // The current room and the local player; valid until the next Dispatch or request.
  const Room* CurrentRoom() const { return room_.get(); }
  const Player* LocalPlayer() const;
  bool IsMasterClient() const;
  std::int32_t LocalActorNumber() const { return localActor_; }
  const std::string& NickName() const { return nickName_; }

  // The server's clock estimated from ping round trips: signed 32-bit
  // milliseconds that wrap. Offline: the local clock.
  std::int32_t ServerTimestamp() const;
  std::uint32_t RoundTripMs() const { return inbox_ ? inbox_->time.LastRoundTripMs() : 0; }
  int PlayersOnline() const { return playersOnline_; }

  // Applies what arrived and runs the callbacks.
  void Dispatch();

 private:
  using Callback = std::function<void(RoomCallbacks&)>;

  void Enter(ClientState state);
  void EndConnection();

  // One handler per server message; each adds the callbacks it owes.
  void Apply(const Message& message, std::vector<Callback>& out);
  void On(const Welcome& m, std::vector<Callback>& out);
  void On(const net::rooms::PlayersOnline& m, std::vector<Callback>& out);
  void On(const Joined& m, std::vector<Callback>& out);
  void On(const PlayerEntered& m, std::vector<Callback>& out);
  void On(const PlayerLeft& m, std::vector<Callback>& out);
  void On(const RoomPropsChanged& m, std::vector<Callback>& out);
  void On(const PlayerPropsChanged& m, std::vector<Callback>& out);
  void On(const RoomOpenChanged& m, std::vector<Callback>& out);
  void On(const NickNameChanged& m, std::vector<Callback>& out);
  void On(const Error& m, std::vector<Callback>& out);
  void On(const Left& m, std::vector<Callback>& out);
  void On(const net::rooms::Disconnect& m, std::vector<Callback>& out);
  // Client requests and Pong never reach Dispatch.
  template <class Request>
  void On(const Request&, std::vector<Callback>&) {}
  void ApplyDown(DisconnectCause cause, std::vector<Callback>& out);
  bool SendRequest(const Message& message);
  void DropConnection();
  void OfflineApply(const Message& message);
  void OfflineJoin(const std::string& name, const RoomOptions& options);
  void Run(std::vector<Callback>& callbacks);

  std::shared_ptr<ClientNetwork> network_;
  RoomCallbacks* callbacks_ = nullptr;
  std::function<void()> wakeup_;
  std::shared_ptr<ConnectionInbox> inbox_;
  std::shared_ptr<ClientConnection> connection_;
  std::vector<Callback> offlinePending_;  // offline callbacks for the next Dispatch
  std::uint64_t generation_ = 0;          // bumps on every connect and disconnect
  ClientState state_ = ClientState::Disconnected;
  bool offline_ = false;
  // Shared with the callbacks of the event being dispatched, so that a
  // callback that leaves or disconnects does not pull the room from under them.
  std::shared_ptr<Room> room_;
  std::int32_t localActor_ = 0;
  std::string nickName_;
  int playersOnline_ = 0;
};

}  // namespace net::rooms
