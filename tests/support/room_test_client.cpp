/*
 * Turns a room client's callbacks into flags, counters and text lines that a test can check
 * afterwards. Connecting only starts the work: the pump dispatches the given clients in turn, and
 * the callbacks update the state that the wait condition reads. Flags, counters and logs are not
 * reset on a new connect, so a test that reuses a client has to clear what it wants to wait for.
 */
#include "support/room_test_client.h"

#include <algorithm>
#include <thread>

namespace quibbo::testing {

using namespace net::rooms;

RoomTestClient::RoomTestClient(std::shared_ptr<ClientNetwork> network) : client_(std::move(network)) {
  // The client gets this object's own address, so the object must stay in place for as long as
  // callbacks can arrive.
  client_.SetCallbacks(this);
}

bool RoomTestClient::ConnectTo(std::uint16_t port, const std::string& gameVersion, std::string nickName,
                               std::uint32_t disconnectTimeoutMs) {
  ClientSettings settings;
  settings.port = port;
  settings.appVersion = "test";
  settings.nickName = std::move(nickName);
  settings.disconnectTimeoutMs = disconnectTimeoutMs;
  settings.pingIntervalMs = 100;
  return client_.Connect(settings, gameVersion);
}

// Compares whole lines: "entered 2" finds that event, while "entered" alone does not.
bool RoomTestClient::Saw(const std::string& event) const {
  return std::find(events.begin(), events.end(), event) != events.end();
}

void RoomTestClient::OnConnectedToMaster() {
  connected = true;
  events.push_back("connected");
}

// Shares joinFailures and lastFailure with the named-join and create failures; only the event text
// tells the three apart.
void RoomTestClient::OnJoinRandomFailed(ErrorCode code, const std::string&) {
  lastFailure = code;
  ++joinFailures;
  events.push_back(std::string("join random failed ") + ErrorCodeName(code));
}

void RoomTestClient::OnJoinRoomFailed(ErrorCode code, const std::string&) {
  lastFailure = code;
  ++joinFailures;
  events.push_back(std::string("join failed ") + ErrorCodeName(code));
}

void RoomTestClient::OnCreateRoomFailed(ErrorCode code, const std::string&) {
  lastFailure = code;
  ++joinFailures;
  events.push_back(std::string("create failed ") + ErrorCodeName(code));
}

void RoomTestClient::OnJoinedRoom() {
  joined = true;
  // Reads the name back from the client, so the room must already be current when this callback
  // runs.
  events.push_back("joined " + client_.CurrentRoom()->name);
}

void RoomTestClient::OnLeftRoom() {
  joined = false;
  events.push_back("left room");
}

void RoomTestClient::OnPlayerEnteredRoom(const Player& player) {
  events.push_back("entered " + std::to_string(player.actorNumber));
}

void RoomTestClient::OnPlayerLeftRoom(const Player& player) {
  events.push_back("left " + std::to_string(player.actorNumber));
}

void RoomTestClient::OnMasterClientSwitched(const Player& master) {
  events.push_back("master " + std::to_string(master.actorNumber));
}

void RoomTestClient::OnRoomPropertiesUpdate(const Properties& changed, int byActor) {
  // Each changed key gets its own entry, so one update with two keys adds two.
  for (const auto& [key, value] : changed) {
    propertyLog.push_back(std::to_string(byActor) + ":room." + key + "=" + value.Describe());
  }
}

void RoomTestClient::OnPlayerPropertiesUpdate(const Player& player, const Properties& changed) {
  for (const auto& [key, value] : changed) {
    propertyLog.push_back(std::to_string(player.actorNumber) + ":player." + key + "=" + value.Describe());
  }
}

void RoomTestClient::OnRoomOpenChanged(bool open) { events.push_back(open ? "opened" : "closed"); }

void RoomTestClient::OnRequestRefused(MessageType request, ErrorCode code, const std::string&) {
  lastFailure = code;
  ++refusals;
  events.push_back(std::string("refused ") + MessageTypeName(request) + " " + ErrorCodeName(code));
}

// Leaves connected as it was: that flag means "has been connected", not "is connected now".
void RoomTestClient::OnDisconnected(DisconnectCause cause) {
  disconnected = true;
  joined = false;
  lastCause = cause;
  events.push_back(std::string("disconnected ") + DisconnectCauseName(cause));
}

bool ConnectAndWait(RoomTestClient& c, std::uint16_t port, const std::string& gameVersion) {
  // If the connect call itself fails, this returns false at once without pumping.
  return c.ConnectTo(port, gameVersion) && PumpUntil({&c}, [&] { return c.connected; });
}

bool PumpUntil(const std::vector<RoomTestClient*>& clients, const std::function<bool()>& done,
               std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    // Dispatching before the check lets done() see what this round delivered, and gives each
    // client one dispatch even with a zero timeout.
    for (auto* c : clients) c->Client().Dispatch();
    if (done()) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

bool PumpUntil(std::initializer_list<RoomTestClient*> clients, const std::function<bool()>& done,
               std::chrono::milliseconds timeout) {
  return PumpUntil(std::vector<RoomTestClient*>(clients), done, timeout);
}

void PumpFor(const std::vector<RoomTestClient*>& clients, std::chrono::milliseconds duration) {
  // The condition never holds, so only the deadline ends the loop; the false it returns is
  // expected and dropped.
  PumpUntil(
      clients, [] { return false; }, duration);
}

}  // namespace quibbo::testing
