// A player of a match for tests: a real PunClient (room client included) that
// records its callbacks, joins rooms the way the game names them, and can run
// the player-property change handler as a device would. Several peers live in
// one test process; PumpPeers dispatches them (and optionally ticks a world)
// until a condition holds, within a bounded time. Main test thread only.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/world.h"
#include "game/match/pun_client.h"

namespace quibbo::testing {

class MatchPeer : public net::rooms::RoomCallbacks {
 public:
  MatchPeer();

  PunClient pun;
  // Run PlayerProperty.OnPlayersPropertiesUpdateCallback on every player change (one device's view).
  bool handleChanges = false;

  std::vector<std::string>
      events;             // "connected", "joined room0", "create failed RoomExists", "refused NotMaster", ...
  int roomUpdates = 0;    // room property broadcasts seen
  int playerUpdates = 0;  // player property broadcasts seen
  std::vector<std::string> playerKeys;  // "actor:key" for every key of every player broadcast

  // Connects to the room service on 127.0.0.1:port with a short time-out and fast pings.
  bool ConnectTo(std::uint16_t port, const std::string& version = "1.0.0");
  bool Saw(const std::string& event) const;
  bool InRoom() const { return pun.InRoom(); }
  const net::rooms::Room& Room() const { return *pun.CurrentRoom(); }
  int Actor() const { return pun.Client().LocalActorNumber(); }

  void OnConnectedToMaster() override;
  void OnJoinRandomFailed(net::rooms::ErrorCode code, const std::string& message) override;
  void OnCreateRoomFailed(net::rooms::ErrorCode code, const std::string& message) override;
  void OnJoinedRoom() override;
  void OnPlayerLeftRoom(const net::rooms::Player& player) override;
  void OnRoomPropertiesUpdate(const net::rooms::Properties& changed, int byActor) override;
  void OnPlayerPropertiesUpdate(const net::rooms::Player& player, const net::rooms::Properties& changed) override;
  void OnRequestRefused(net::rooms::MessageType request, net::rooms::ErrorCode code,
                        const std::string& message) override;
  void OnDisconnected(net::rooms::DisconnectCause cause) override;
};

// Dispatches every peer (and ticks `world` one headless frame, when given) in rounds
// until `done` holds or `timeout` passes; returns done().
bool PumpPeers(const std::vector<MatchPeer*>& peers, const std::function<bool()>& done,
               engine::World* world = nullptr, std::chrono::milliseconds timeout = std::chrono::seconds(5));

}  // namespace quibbo::testing
