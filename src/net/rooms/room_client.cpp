/*
 * Turns the game's calls into encoded requests and the events waiting in the inbox into state
 * changes and callbacks. Online, a request only moves the state to a waiting step such as Joining;
 * the answer is handled in Dispatch by the On overload for its type, which updates the room and
 * queues callbacks. Offline, the same handlers are fed messages made up here, so both modes share
 * one path. Enter keeps state and room in step, and generation_ tells a running Dispatch that its
 * connection has been replaced or ended.
 */
#include "net/rooms/room_client.h"

#include "base/utf8.h"
#include "net/rooms/codec.h"
#include "net/rooms/wire_io.h"

namespace net::rooms {

namespace {

constexpr const char* kOfflineRoomName = "offline";

// The limit counts bytes, not characters, so a letter that takes two bytes in UTF-8 counts twice.
// An empty name passes.
bool NameFits(const std::string& name) {
  return name.size() <= WireLimits::FormatMaximum().maxNameLength && base::IsValidUtf8(name);
}

}  // namespace

const char* ClientStateName(ClientState state) {
  switch (state) {
    case ClientState::Disconnected: return "Disconnected";
    case ClientState::Connecting: return "Connecting";
    case ClientState::ConnectedToMaster: return "ConnectedToMaster";
    case ClientState::Joining: return "Joining";
    case ClientState::Joined: return "Joined";
    case ClientState::Leaving: return "Leaving";
  }
  return "?";
}

RoomClient::RoomClient(std::shared_ptr<ClientNetwork> network)
    : network_(network ? std::move(network) : std::make_shared<ClientNetwork>(1)) {}

// Closes the connection without queuing anything, so destroying a connected client gives no
// OnDisconnected.
RoomClient::~RoomClient() { DropConnection(); }

// ---- connecting ----

bool RoomClient::Connect(const ClientSettings& settings, const std::string& gameVersion) {
  // Checked before anything is touched: a refused name leaves the current connection, state and
  // room as they were.
  if (!NameFits(settings.appVersion) || !NameFits(gameVersion) || !NameFits(settings.nickName)) return false;
  EndConnection();
  offline_ = false;
  nickName_ = settings.nickName;
  Enter(ClientState::Connecting);
  // Each connection gets its own inbox, so late events from the old one land where Dispatch no
  // longer looks. The wakeup is copied in here, before Start; a later SetWakeup counts only from
  // the next Connect.
  inbox_ = std::make_shared<ConnectionInbox>();
  inbox_->SetWakeup(wakeup_);
  Hello hello{kProtocolVersion, settings.appVersion, gameVersion, settings.disconnectTimeoutMs, settings.nickName};
  connection_ = std::make_shared<ClientConnection>(network_->Context(), settings, std::move(hello), inbox_);
  connection_->Start();
  return true;
}

void RoomClient::ConnectOffline() {
  EndConnection();
  offline_ = true;
  Enter(ClientState::ConnectedToMaster);
  // The state has already changed, so the game may join before the next Dispatch;
  // OnConnectedToMaster still runs ahead of OnJoinedRoom because both wait in this queue in order.
  offlinePending_.push_back([](RoomCallbacks& cb) { cb.OnConnectedToMaster(); });
}

void RoomClient::Disconnect() {
  if (state_ == ClientState::Disconnected) return;
  // Must be read before offline_ is cleared below.
  DisconnectCause cause = offline_ ? DisconnectCause::None : DisconnectCause::ClientDisconnect;
  EndConnection();
  offline_ = false;
  Enter(ClientState::Disconnected);
  // Offline callbacks not yet delivered are dropped, so OnDisconnected is the only one left
  // waiting. It uses this queue online too, because the inbox is already gone.
  offlinePending_.clear();
  offlinePending_.push_back([cause](RoomCallbacks& cb) { cb.OnDisconnected(cause); });
}

// Leaves state_ and generation_ alone; EndConnection is the form to use while the client lives on.
// Does nothing harmful without a connection, as when offline.
void RoomClient::DropConnection() {
  if (connection_) connection_->Close();
  connection_.reset();
  inbox_.reset();
}

// ---- requests ----

bool RoomClient::SendRequest(const Message& message) {
  // There is no connection when disconnected or offline. True means only that the message was
  // handed to the connection, not that the server accepted it.
  if (!connection_) return false;
  connection_->Send(Encode(message));
  return true;
}

bool RoomClient::JoinRandomRoom() {
  if (state_ != ClientState::ConnectedToMaster) return false;
  if (offline_) {
    OfflineJoin(kOfflineRoomName, RoomOptions{});
    return true;
  }
  // Joining also blocks a second join or create until the server answers with Joined or an Error.
  Enter(ClientState::Joining);
  return SendRequest(JoinRandom{});
}

bool RoomClient::CreateRoom(const std::string& name, const RoomOptions& options) {
  if (state_ != ClientState::ConnectedToMaster || !NameFits(name)) return false;
  // Checked before Enter, so a table that cannot be sent does not leave the client stuck in
  // Joining.
  if (CheckTable(options.properties, WireLimits::FormatMaximum()) != ErrorCode::Ok) return false;
  if (offline_) {
    OfflineJoin(name, options);
    return true;
  }
  Enter(ClientState::Joining);
  // Qualified because inside the class the plain name finds the method, not the message struct.
  return SendRequest(net::rooms::CreateRoom{name, options});
}

bool RoomClient::JoinRoom(const std::string& name) {
  if (state_ != ClientState::ConnectedToMaster || !NameFits(name)) return false;
  if (offline_) {
    // Offline there is no room list to search, so joining any valid name makes a room with default
    // options.
    OfflineJoin(name, RoomOptions{});
    return true;
  }
  Enter(ClientState::Joining);
  return SendRequest(net::rooms::JoinRoom{name});
}

bool RoomClient::LeaveRoom() {
  if (!room_) return false;
  if (offline_) {
    OfflineApply(Left{});
    return true;
  }
  // Leaving keeps the room and actor number: broadcasts that arrive before Left still apply, and a
  // refused leave can go back to Joined with the room intact.
  Enter(ClientState::Leaving);
  return SendRequest(net::rooms::LeaveRoom{});
}

bool RoomClient::SetRoomProperties(const Properties& changes) {
  if (!room_ || CheckTable(changes, WireLimits::FormatMaximum()) != ErrorCode::Ok) return false;
  if (offline_) {
    OfflineApply(RoomPropsChanged{localActor_, changes});
    return true;
  }
  // Online, CurrentRoom still shows the old values after this returns true, until Dispatch applies
  // the broadcast.
  return SendRequest(SetRoomProps{changes});
}

bool RoomClient::SetPlayerProperties(std::int32_t actorNumber, const Properties& changes) {
  if (!room_ || CheckTable(changes, WireLimits::FormatMaximum()) != ErrorCode::Ok) return false;
  if (offline_) {
    // Offline the ownership rule is enforced here; online the request is sent and the server
    // decides.
    if (actorNumber != localActor_) return false;
    OfflineApply(PlayerPropsChanged{localActor_, actorNumber, changes});
    return true;
  }
  return SendRequest(SetPlayerProps{actorNumber, changes});
}

bool RoomClient::SetRoomOpen(bool open) {
  if (!room_) return false;
  if (offline_) {
    OfflineApply(RoomOpenChanged{localActor_, open});
    return true;
  }
  return SendRequest(net::rooms::SetRoomOpen{open});
}

void RoomClient::SetNickName(const std::string& nickName) {
  if (!NameFits(nickName)) return;
  // Kept even when not connected or in a room, where OfflineJoin picks it up later. A later
  // Connect replaces it with the name from its settings.
  nickName_ = nickName;
  if (offline_) {
    if (room_) OfflineApply(NickNameChanged{localActor_, nickName});
    return;
  }
  SendRequest(net::rooms::SetNickName{nickName});
}

// ---- reading ----

const Player* RoomClient::LocalPlayer() const { return room_ ? room_->GetPlayer(localActor_) : nullptr; }

bool RoomClient::IsMasterClient() const {
  // Actor 0 means no player, and masterClientId also starts at 0, so without the middle test two
  // unset numbers would match.
  return room_ && localActor_ != 0 && room_->masterClientId == localActor_;
}

std::int32_t RoomClient::ServerTimestamp() const {
  // Without an inbox, as after Disconnect, this falls back to the local clock, so readings taken
  // before and after a disconnect may come from different clocks.
  if (inbox_ && !offline_) return inbox_->time.Now();
  return static_cast<std::int32_t>(ServerTimeEstimate::LocalMs());
}

// ---- offline mode ----

void RoomClient::OfflineJoin(const std::string& name, const RoomOptions& options) {
  // The local player is actor 1 and also master 1, so IsMasterClient is true in every offline
  // room.
  Joined joined{name, 1, 1, options, {PlayerInfo{1, nickName_, {}}}};
  OfflineApply(joined);
}

// Applied now, as a server would have broadcast it; the callbacks wait for Dispatch.
void RoomClient::OfflineApply(const Message& message) { Apply(message, offlinePending_); }

// ---- dispatch ----

// Each event is applied and its callbacks run before the next one, so a
// callback sees the room as of its own event. A callback that disconnects or
// reconnects ends the batch: what follows belonged to the old connection.
void RoomClient::Dispatch() {
  std::uint64_t generation = generation_;
  // The queue is emptied before anything runs: what a callback adds to it, for instance by an
  // offline write, waits for the next Dispatch instead of growing the list being walked.
  std::vector<Callback> callbacks = std::exchange(offlinePending_, {});
  Run(callbacks);
  if (generation != generation_ || !inbox_) return;
  for (InboxEvent& event : inbox_->TakeAll()) {
    callbacks.clear();
    if (auto* message = std::get_if<Message>(&event)) {
      Apply(*message, callbacks);
    } else {
      ApplyDown(std::get<ConnectionDown>(event).cause, callbacks);
    }
    // Starting at generation 3, an ordinary event leaves applied at 3, and a callback that
    // disconnects makes generation_ 4, so the first test stops the loop. ApplyDown makes it 4
    // before the callbacks, so applied is 4 and the second test stops it.
    std::uint64_t applied = generation_;  // ApplyDown itself ends the connection
    Run(callbacks);
    if (applied != generation_ || generation != applied) break;
  }
}

void RoomClient::Run(std::vector<Callback>& callbacks) {
  for (auto& callback : callbacks) {
    // Tested each time, since a callback may itself call SetCallbacks with null.
    if (callbacks_) callback(*callbacks_);
  }
}

void RoomClient::Apply(const Message& message, std::vector<Callback>& out) {
  // Overload resolution picks the handler. A message type without its own On falls to the empty
  // template in the header, so a new server message compiles but is ignored until it gets one.
  std::visit([&](const auto& m) { On(m, out); }, message);
}

// ---- state ----

// The one place the state changes. Outside Joined and Leaving there is no room,
// so entering any other state forgets it and the local actor number.
void RoomClient::Enter(ClientState state) {
  state_ = state;
  if (state != ClientState::Joined && state != ClientState::Leaving) {
    room_.reset();
    localActor_ = 0;
  }
}

// Ends the current connection; whatever it still delivers is ignored.
void RoomClient::EndConnection() {
  // Does not touch state_ or the room, so each caller follows it with Enter.
  DropConnection();
  ++generation_;
}

// ---- one handler per server message ----

void RoomClient::On(const Welcome& m, std::vector<Callback>& out) {
  Enter(ClientState::ConnectedToMaster);
  playersOnline_ = static_cast<int>(m.playersOnline);
  out.push_back([](RoomCallbacks& cb) { cb.OnConnectedToMaster(); });
}

void RoomClient::On(const net::rooms::PlayersOnline& m, std::vector<Callback>& out) {
  playersOnline_ = static_cast<int>(m.count);
  out.push_back([n = playersOnline_](RoomCallbacks& cb) { cb.OnPlayersOnline(n); });
}

void RoomClient::On(const Joined& m, std::vector<Callback>& out) {
  Enter(ClientState::Joined);
  // Enter keeps an existing room when entering Joined, so the room and actor number are both
  // replaced here, before OnJoinedRoom can read them.
  room_ = std::make_shared<Room>(Room::FromJoined(m));
  localActor_ = m.localActor;
  out.push_back([](RoomCallbacks& cb) { cb.OnJoinedRoom(); });
}

void RoomClient::On(const PlayerEntered& m, std::vector<Callback>& out) {
  if (!room_) return;
  Player player{m.player.actor, m.player.nickName, m.player.properties, false};
  room_->AddPlayer(player);
  out.push_back([player](RoomCallbacks& cb) { cb.OnPlayerEnteredRoom(player); });
}

void RoomClient::On(const PlayerLeft& m, std::vector<Callback>& out) {
  if (!room_) return;
  Player gone = room_->RemovePlayer(m.actor);
  // Read before it is overwritten. If master 1 leaves and masterActor is 2, OnPlayerLeftRoom gets
  // player 1, then OnMasterClientSwitched gets player 2. An unknown leaver gives no first
  // callback, but the master is still updated.
  std::int32_t previousMaster = room_->masterClientId;
  room_->masterClientId = m.masterActor;
  if (gone.actorNumber != 0) out.push_back([gone](RoomCallbacks& cb) { cb.OnPlayerLeftRoom(gone); });
  if (previousMaster != m.masterActor) {
    if (const Player* master = room_->GetPlayer(m.masterActor)) {
      out.push_back([p = *master](RoomCallbacks& cb) { cb.OnMasterClientSwitched(p); });
    }
  }
}

void RoomClient::On(const RoomPropsChanged& m, std::vector<Callback>& out) {
  if (!room_) return;
  ApplyChanges(room_->customProperties, m.changes);
  // The message is copied because offline it is a temporary, gone before the callback runs. Nulls
  // stay in the changes, so the game can see which keys were deleted.
  out.push_back([m](RoomCallbacks& cb) { cb.OnRoomPropertiesUpdate(m.changes, m.byActor); });
}

void RoomClient::On(const PlayerPropsChanged& m, std::vector<Callback>& out) {
  Player* player = room_ ? room_->GetPlayer(m.actor) : nullptr;
  if (!player) return;
  ApplyChanges(player->customProperties, m.changes);
  if (offline_) {
    // Offline callbacks wait for the next Dispatch: they get the player as it is now.
    out.push_back([p = *player, m](RoomCallbacks& cb) { cb.OnPlayerPropertiesUpdate(p, m.changes); });
    return;
  }
  // A server event's callbacks run right after it is applied, so the player in
  // the room is still as of this event: no copy of its table, which holds every
  // line of a drawing (a copy per line made reading a turn quadratic).
  out.push_back([room = room_, actor = m.actor, changes = m.changes](RoomCallbacks& cb) {
    // Looked up by number, since a pointer into the players vector could dangle after an insert or
    // removal.
    if (const Player* p = room->GetPlayer(actor)) cb.OnPlayerPropertiesUpdate(*p, changes);
  });
}

void RoomClient::On(const RoomOpenChanged& m, std::vector<Callback>& out) {
  if (!room_) return;
  room_->isOpen = m.open;
  out.push_back([open = m.open](RoomCallbacks& cb) { cb.OnRoomOpenChanged(open); });
}

void RoomClient::On(const NickNameChanged& m, std::vector<Callback>&) {
  // No callback is owed: the game sees the new name when it next reads the player.
  if (Player* player = room_ ? room_->GetPlayer(m.actor) : nullptr) player->nickName = m.nickName;
}

void RoomClient::On(const Error& m, std::vector<Callback>& out) {
  auto request = static_cast<MessageType>(m.request);
  bool joinRequest = request == MessageType::JoinRandom || request == MessageType::CreateRoom ||
                     request == MessageType::JoinRoom;
  // Only while Joining, because entering ConnectedToMaster in any other state would forget a
  // current room.
  if (joinRequest && state_ == ClientState::Joining) Enter(ClientState::ConnectedToMaster);
  if (request == MessageType::LeaveRoom && state_ == ClientState::Leaving) Enter(ClientState::Joined);
  ErrorCode code = m.code;
  std::string text = m.message;
  switch (request) {
    case MessageType::JoinRandom:
      out.push_back([code, text](RoomCallbacks& cb) { cb.OnJoinRandomFailed(code, text); });
      break;
    case MessageType::CreateRoom:
      out.push_back([code, text](RoomCallbacks& cb) { cb.OnCreateRoomFailed(code, text); });
      break;
    case MessageType::JoinRoom:
      out.push_back([code, text](RoomCallbacks& cb) { cb.OnJoinRoomFailed(code, text); });
      break;
    // Also takes request 0, a message the server could not read, and a refused LeaveRoom.
    default: out.push_back([request, code, text](RoomCallbacks& cb) { cb.OnRequestRefused(request, code, text); });
  }
}

void RoomClient::On(const Left&, std::vector<Callback>& out) {
  // The room is forgotten before OnLeftRoom runs, and the state is the one a new join requires, so
  // the callback may start one.
  Enter(ClientState::ConnectedToMaster);
  out.push_back([](RoomCallbacks& cb) { cb.OnLeftRoom(); });
}

void RoomClient::On(const net::rooms::Disconnect& m, std::vector<Callback>& out) { ApplyDown(m.cause, out); }

void RoomClient::ApplyDown(DisconnectCause cause, std::vector<Callback>& out) {
  // A Disconnect message and a ConnectionDown event both lead here; this test keeps OnDisconnected
  // to one call per connection.
  if (state_ == ClientState::Disconnected) return;
  EndConnection();
  Enter(ClientState::Disconnected);
  out.push_back([cause](RoomCallbacks& cb) { cb.OnDisconnected(cause); });
}

}  // namespace net::rooms
