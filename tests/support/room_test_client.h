// A room client for tests: a real net::rooms::RoomClient that records every
// callback it gets, and a bounded pump that dispatches a set of clients until
// a condition holds. Main test thread only.
#pragma once

#include <chrono>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "net/rooms/room_client.h"

namespace quibbo::testing {

class RoomTestClient : public net::rooms::RoomCallbacks {
 public:
  explicit RoomTestClient(std::shared_ptr<net::rooms::ClientNetwork> network = nullptr);

  net::rooms::RoomClient& Client() { return client_; }
  net::rooms::RoomClient* operator->() { return &client_; }

  // Connects to 127.0.0.1:port with a short disconnect time-out.
  bool ConnectTo(std::uint16_t port, const std::string& gameVersion = "1.0.0", std::string nickName = "player",
                 std::uint32_t disconnectTimeoutMs = 5000);

  // One line per callback, e.g. "joined", "entered 2", "room T=byte 2 by 1".
  std::vector<std::string> events;
  std::vector<std::string> propertyLog;  // "<by>:<key>=<value>" for room and player changes, in arrival order
  net::rooms::ErrorCode lastFailure = net::rooms::ErrorCode::Ok;
  net::rooms::DisconnectCause lastCause = net::rooms::DisconnectCause::None;
  bool connected = false;
  bool disconnected = false;
  bool joined = false;
  int refusals = 0;
  int joinFailures = 0;

  bool Saw(const std::string& event) const;

  void OnConnectedToMaster() override;
  void OnJoinRandomFailed(net::rooms::ErrorCode code, const std::string& message) override;
  void OnJoinRoomFailed(net::rooms::ErrorCode code, const std::string& message) override;
  void OnCreateRoomFailed(net::rooms::ErrorCode code, const std::string& message) override;
  void OnJoinedRoom() override;
  void OnLeftRoom() override;
  void OnPlayerEnteredRoom(const net::rooms::Player& player) override;
  void OnPlayerLeftRoom(const net::rooms::Player& player) override;
  void OnMasterClientSwitched(const net::rooms::Player& master) override;
  void OnRoomPropertiesUpdate(const net::rooms::Properties& changed, int byActor) override;
  void OnPlayerPropertiesUpdate(const net::rooms::Player& player, const net::rooms::Properties& changed) override;
  void OnRoomOpenChanged(bool open) override;
  void OnRequestRefused(net::rooms::MessageType request, net::rooms::ErrorCode code,
                        const std::string& message) override;
  void OnDisconnected(net::rooms::DisconnectCause cause) override;

 private:
  net::rooms::RoomClient client_;
};

// Dispatches every client until `done` holds or `timeout` passes; returns done().
bool PumpUntil(std::initializer_list<RoomTestClient*> clients, const std::function<bool()>& done,
               std::chrono::milliseconds timeout = std::chrono::seconds(5));
bool PumpUntil(const std::vector<RoomTestClient*>& clients, const std::function<bool()>& done,
               std::chrono::milliseconds timeout = std::chrono::seconds(5));
// Connects `c` to a server on 127.0.0.1:`port` and waits until it is connected.
bool ConnectAndWait(RoomTestClient& c, std::uint16_t port, const std::string& gameVersion = "1.0.0");
// Dispatches for a while regardless (to see that nothing more arrives).
void PumpFor(const std::vector<RoomTestClient*>& clients, std::chrono::milliseconds duration);

}  // namespace quibbo::testing
