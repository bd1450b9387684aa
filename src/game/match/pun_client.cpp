/*
 * Wraps the room client and keeps two things beside it: the local player's properties, which also
 * exist outside a room, and a queue of room writes not yet answered. Local writes go into the
 * table at once and are sent again in full on joining a room. Room writes wait in the queue until
 * the server's update or refusal removes them. Callbacks first bring this state up to date and
 * then go to the target, if one is set, so the target sees current tables.
 */
#include "game/match/pun_client.h"

#include "net/rooms/codec.h"

namespace quibbo {

using net::rooms::Properties;

PunClient::PunClient(std::shared_ptr<net::rooms::ClientNetwork> network) : client_(std::move(network)) {
  client_.SetCallbacks(this);
  local_.isLocal = true;
}

const net::rooms::Player& PunClient::LocalPlayer() const {
  // The number and nick name are refreshed on each call, so a reference kept from earlier may show
  // old ones until the next call.
  local_.actorNumber = client_.LocalActorNumber();
  local_.nickName = client_.NickName();
  return local_;
}

bool PunClient::IsLocal(const net::rooms::Player& player) const {
  // The address test recognises the local record even outside a room. Other records, such as those
  // in the room's player list, are matched by actor number, and 0 never matches.
  if (&player == &local_) return true;
  return client_.InRoom() && player.actorNumber != 0 && player.actorNumber == client_.LocalActorNumber();
}

bool PunClient::SetLocalProperties(const Properties& changes) {
  // In a room the update must be accepted for sending before the local table changes. Outside one
  // nothing is sent, so the table is checked against the format's limits here. Either failure
  // leaves the local table as it was.
  if (client_.InRoom()) {
    if (!client_.SetPlayerProperties(client_.LocalActorNumber(), changes)) return false;
  } else if (net::rooms::CheckTable(changes, net::rooms::WireLimits::FormatMaximum()) !=
             net::rooms::ErrorCode::Ok) {
    return false;
  }
  net::rooms::ApplyChanges(local_.customProperties, changes);
  return true;
}

bool PunClient::SetRoomProperties(const Properties& changes) {
  if (!client_.SetRoomProperties(changes)) return false;
  // Queued only once the client has accepted it, because each entry stands for one expected
  // answer.
  pendingRoomWrites_.push_back(changes);
  return true;
}

Properties PunClient::WrittenRoomProperties() const {
  const net::rooms::Room* room = client_.CurrentRoom();
  if (!room) return {};
  // Works on a copy and lays the waiting writes over it in sending order, so the latest wins: a
  // stored 1 with pending writes of 2 and then 3 reads as 3.
  Properties table = room->customProperties;
  for (const Properties& changes : pendingRoomWrites_) net::rooms::ApplyChanges(table, changes);
  return table;
}

// ---- callbacks: keep the two tables right, then pass on ----

void PunClient::OnJoinedRoom() {
  // Writes waiting from before this room have no answer to come here.
  pendingRoomWrites_.clear();
  // Sent before the target is told, so that properties the target writes on joining follow the
  // full table and are not overwritten by it.
  if (!local_.customProperties.empty()) {
    client_.SetPlayerProperties(client_.LocalActorNumber(), local_.customProperties);
  }
  if (target_) target_->OnJoinedRoom();
}

void PunClient::OnLeftRoom() {
  pendingRoomWrites_.clear();
  if (target_) target_->OnLeftRoom();
}

void PunClient::OnDisconnected(net::rooms::DisconnectCause cause) {
  // No answers will come over the lost connection. The local properties are kept for the next
  // room.
  pendingRoomWrites_.clear();
  if (target_) target_->OnDisconnected(cause);
}

void PunClient::OnRoomPropertiesUpdate(const Properties& changed, int byActor) {
  // The server answers our writes in the order we sent them.
  if (byActor == client_.LocalActorNumber() && !pendingRoomWrites_.empty()) pendingRoomWrites_.pop_front();
  if (target_) target_->OnRoomPropertiesUpdate(changed, byActor);
}

void PunClient::OnRequestRefused(net::rooms::MessageType request, net::rooms::ErrorCode code,
                                 const std::string& message) {
  // A refusal is an answer too, so it takes its entry off the front. Otherwise
  // WrittenRoomProperties would go on showing the refused values and later answers would remove
  // the wrong entries.
  if (request == net::rooms::MessageType::SetRoomProps && !pendingRoomWrites_.empty()) {
    pendingRoomWrites_.pop_front();
  }
  if (target_) target_->OnRequestRefused(request, code, message);
}

void PunClient::OnConnectedToMaster() {
  if (target_) target_->OnConnectedToMaster();
}
void PunClient::OnJoinRandomFailed(net::rooms::ErrorCode code, const std::string& message) {
  if (target_) target_->OnJoinRandomFailed(code, message);
}
void PunClient::OnJoinRoomFailed(net::rooms::ErrorCode code, const std::string& message) {
  if (target_) target_->OnJoinRoomFailed(code, message);
}
void PunClient::OnCreateRoomFailed(net::rooms::ErrorCode code, const std::string& message) {
  if (target_) target_->OnCreateRoomFailed(code, message);
}
void PunClient::OnPlayerEnteredRoom(const net::rooms::Player& player) {
  if (target_) target_->OnPlayerEnteredRoom(player);
}
void PunClient::OnPlayerLeftRoom(const net::rooms::Player& player) {
  if (target_) target_->OnPlayerLeftRoom(player);
}
void PunClient::OnMasterClientSwitched(const net::rooms::Player& newMaster) {
  if (target_) target_->OnMasterClientSwitched(newMaster);
}
void PunClient::OnPlayerPropertiesUpdate(const net::rooms::Player& player, const Properties& changed) {
  if (target_) target_->OnPlayerPropertiesUpdate(player, changed);
}
void PunClient::OnRoomOpenChanged(bool open) {
  if (target_) target_->OnRoomOpenChanged(open);
}
void PunClient::OnPlayersOnline(int count) {
  if (target_) target_->OnPlayersOnline(count);
}

}  // namespace quibbo
