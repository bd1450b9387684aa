// The one long-lived object that talks to the room service: connects (online,
// or offline for solo play), finds or creates a room when a match is wanted
// (random join; else create "room" + roomNumber; a taken name moves to the next
// number), loads the play scene once joined, passes property changes to the
// property classes and turns an unexpected disconnection into the error panel.
// Kept across scene loads; the newest instance is I(). Its room client's
// callbacks run on the main thread in the frame's pump phase.
// Main thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/behaviour.h"
#include "engine/pumps.h"
#include "engine/world.h"
#include "game/match/pun_client.h"
#include "net/rooms/client_connection.h"

namespace quibbo {

class OnlineManager : public engine::Behaviour, private net::rooms::RoomCallbacks {
 public:
  static constexpr const char* kRoomNamePrefix = "room";
  static constexpr const char* kPlayScene = "ScenePlay";
  static constexpr const char* kTitleScene = "SceneTitle";

  // `network`: the client's network threads (null: its own).
  explicit OnlineManager(std::shared_ptr<net::rooms::ClientNetwork> network = nullptr);
  ~OnlineManager() override;

  // The current instance, or null.
  static OnlineManager* I() { return instance_; }
  // Makes the manager's object in `world` (it then replaces any older one).
  static OnlineManager& Create(engine::World& world, std::shared_ptr<net::rooms::ClientNetwork> network = nullptr);

  // Where the room service listens (host, port, path): the program's setting.
  // Versions and the disconnect time-out are filled in by Connect.
  static inline net::rooms::ClientSettings serviceSettings;

  // The number of the room to create next.
  int roomNumber = 0;

  void Connect();
  void ConnectOffline();
  void Disconnect();

  PunClient& Pun() { return pun_; }
  const PunClient& Pun() const { return pun_; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void JoinRoom();
  void CreateRoom();

  void OnConnectedToMaster() override;
  void OnJoinRandomFailed(net::rooms::ErrorCode code, const std::string& message) override;
  void OnJoinRoomFailed(net::rooms::ErrorCode code, const std::string& message) override;
  void OnCreateRoomFailed(net::rooms::ErrorCode code, const std::string& message) override;
  void OnJoinedRoom() override;
  void OnPlayerEnteredRoom(const net::rooms::Player& player) override;
  void OnRoomPropertiesUpdate(const net::rooms::Properties& changed, int byActor) override;
  void OnPlayerPropertiesUpdate(const net::rooms::Player& player, const net::rooms::Properties& changed) override;
  void OnDisconnected(net::rooms::DisconnectCause cause) override;

  static inline OnlineManager* instance_ = nullptr;

  PunClient pun_;
  engine::PumpRegistry::Registration pump_;
  // Set by Disconnect until its own report arrives: the game asked for it.
  bool disconnectRequested_ = false;
};

}  // namespace quibbo
