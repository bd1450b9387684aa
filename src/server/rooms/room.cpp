/*
 * Holds one room's players, flags and properties, and turns each accepted change into one encoded
 * frame for the players. The methods that change a live room share a path: lock, refuse or accept,
 * update the state, then broadcast before unlocking. The private helpers that read or write
 * members take no lock themselves and rely on the caller holding it. Room for every seat is
 * reserved in the size budget at creation, which leaves property writes as the one kind of change
 * that has to be measured.
 */
#include "server/rooms/room.h"

#include "net/rooms/codec.h"

namespace server::rooms {

using net::rooms::ErrorCode;

namespace {

// Encoded once, shared by every recipient's queue.
Frame EncodeFrame(const net::rooms::Message& message) {
  return std::make_shared<const std::string>(net::rooms::Encode(message));
}

}  // namespace

// Nothing is refused here, so CheckOptions has to pass first. `settings` is kept by reference and
// must outlive the room. The size is computed from name_ because `name` has already been moved
// from.
Room::Room(std::string name, const net::rooms::RoomOptions& options, const RoomSettings& settings, std::size_t home)
    : name_(std::move(name)),
      settings_(settings),
      home_(home),
      maxPlayers_(options.maxPlayers),
      open_(options.open),
      visible_(options.visible),
      lobbyKeys_(options.lobbyKeys),
      fixedStateBytes_(FixedStateBytes(name_, options, settings)) {
  properties_.Apply(options.properties);
  UpdateJoinable();
}

ErrorCode Room::CheckOptions(const std::string& name, const net::rooms::RoomOptions& options,
                             const RoomSettings& settings) {
  PropertyTable empty;
  // Against an empty table, SizeAfter gives the size of the options' own entries, with nulls left
  // out.
  PropertyTable::Size size = empty.SizeAfter(options.properties);
  ErrorCode limit = PropertyTable::Check(size, settings.maxPropertiesPerRoom, settings.maxRoomPropertyBytes);
  if (limit != ErrorCode::Ok) return limit;
  // Every seat's empty player table counts too.
  std::size_t state = FixedStateBytes(name, options, settings) + PropertyTable::WireBytes(size) +
                      options.maxPlayers * empty.WireBytes();
  return state > settings.maxRoomStateBytes ? ErrorCode::PropertiesTooLarge : ErrorCode::Ok;
}

std::size_t Room::FixedStateBytes(const std::string& name, const net::rooms::RoomOptions& options,
                                  const RoomSettings& settings) {
  // type, name, local and master actors, maxPlayers, open, visible, lobby key
  // count and keys, player count; per player its actor and name.
  std::size_t bytes = 1 + 2 + name.size() + 4 + 4 + 3 + 2 + 2;
  // Worked example: a 5-byte name and no lobby keys give 23 bytes; 4 seats with maxNameLength 32
  // add 4 * 38 = 152, so 175 in all.
  for (const auto& key : options.lobbyKeys) bytes += 1 + key.size();
  return bytes + options.maxPlayers * (4 + 2 + settings.maxNameLength);
}

std::size_t Room::TablesBytesAfter(const PropertyTable& table, std::size_t tableBytes) const {
  // Seats not taken yet hold an empty table.
  std::size_t bytes = (maxPlayers_ - players_.size()) * PropertyTable().WireBytes();
  // The table is recognised by its address, so callers must pass properties_ or a table inside
  // players_; a copy would match nothing and its change would go uncounted.
  bytes += &table == &properties_ ? tableBytes : properties_.WireBytes();
  for (const auto& [actor, player] : players_) {
    bytes += &table == &player.properties ? tableBytes : player.properties.WireBytes();
  }
  return bytes;
}

ErrorCode Room::CheckChange(const PropertyTable& table, const net::rooms::Properties& changes,
                            std::size_t maxEntries, std::size_t maxBytes) const {
  PropertyTable::Size after = table.SizeAfter(changes);
  if (ErrorCode limit = PropertyTable::Check(after, maxEntries, maxBytes); limit != ErrorCode::Ok) return limit;
  // The room's whole state must still fit a joiner's send queue.
  if (fixedStateBytes_ + TablesBytesAfter(table, PropertyTable::WireBytes(after)) > settings_.maxRoomStateBytes) {
    return ErrorCode::PropertiesTooLarge;
  }
  return ErrorCode::Ok;
}

ErrorCode Room::RefuseJoin(JoinKind kind) const {
  bool random = kind == JoinKind::Random;
  if (gone_) return random ? ErrorCode::NoMatchFound : ErrorCode::RoomNotFound;
  // Decided before the open and full checks, which lets the creator into a room made closed. Once
  // anyone is inside, a second creator gets RoomExists.
  if (kind == JoinKind::Creator) return players_.empty() ? ErrorCode::Ok : ErrorCode::RoomExists;
  // A random join gets the same answer for closed, hidden and full. A join by name is told which
  // of closed or full it met, and may enter a hidden room.
  if (random && (!open_ || !visible_ || players_.size() >= maxPlayers_)) return ErrorCode::NoMatchFound;
  if (!open_) return ErrorCode::RoomClosed;
  if (players_.size() >= maxPlayers_) return ErrorCode::RoomFull;
  return ErrorCode::Ok;
}

Room::JoinResult Room::Join(const std::shared_ptr<Peer>& peer, const std::string& nickName, JoinKind kind) {
  std::lock_guard lock(mutex_);
  if (ErrorCode refused = RefuseJoin(kind); refused != ErrorCode::Ok) return {refused, 0};
  // Numbers start at 1 and are not reused after a leave. That keeps 0 free to mean "no master yet"
  // here and "no exception" in Broadcast.
  std::int32_t actor = nextActor_++;
  if (master_ == 0) master_ = actor;
  players_[actor] = Player{peer, nickName, {}};
  UpdateJoinable();
  // The player is already in players_, so the snapshot lists the newcomer too, and PlayerEntered
  // can skip them. Sending under the lock puts Joined ahead of every later change.
  peer->Send(EncodeFrame(Snapshot(actor)));
  Broadcast(EncodeFrame(net::rooms::PlayerEntered{{actor, nickName, {}}}), actor);
  return {ErrorCode::Ok, actor};
}

bool Room::Leave(std::int32_t actor) {
  std::lock_guard lock(mutex_);
  // An unknown actor or a repeated leave gives false, so the room's end is reported once.
  if (players_.erase(actor) == 0) return false;
  if (players_.empty()) {
    // From here RefuseJoin turns everyone away, including a caller who found the room just before
    // it emptied.
    gone_ = true;
    UpdateJoinable();
    return true;
  }
  // The map is sorted, so with actors 2, 5 and 7, master 2 leaving makes 5 the master. This comes
  // before the broadcast because PlayerLeft carries the new master.
  if (master_ == actor) master_ = players_.begin()->first;
  UpdateJoinable();
  Broadcast(EncodeFrame(net::rooms::PlayerLeft{actor, master_}));
  return false;
}

ErrorCode Room::SetRoomProps(std::int32_t actor, net::rooms::Properties changes) {
  std::lock_guard lock(mutex_);
  if (actor != master_) return ErrorCode::NotMaster;
  if (changes.empty()) return ErrorCode::EmptyChange;
  ErrorCode refused = CheckChange(properties_, changes, settings_.maxPropertiesPerRoom,
                                  settings_.maxRoomPropertyBytes);
  if (refused != ErrorCode::Ok) return refused;
  // The change is encoded first and then moves into the table: never copied.
  net::rooms::Message changed(std::in_place_type<net::rooms::RoomPropsChanged>, actor, std::move(changes));
  // Has to precede Apply, which pulls nodes out of the change set. The frame still holds the
  // nulls, which tell players what was removed.
  Frame frame = EncodeFrame(changed);
  properties_.Apply(std::move(std::get<net::rooms::RoomPropsChanged>(changed).changes));
  Broadcast(frame);
  return ErrorCode::Ok;
}

ErrorCode Room::SetOpen(std::int32_t actor, bool open) {
  std::lock_guard lock(mutex_);
  if (actor != master_) return ErrorCode::NotMaster;
  open_ = open;
  UpdateJoinable();
  Broadcast(EncodeFrame(net::rooms::RoomOpenChanged{actor, open}));
  return ErrorCode::Ok;
}

ErrorCode Room::SetPlayerProps(std::int32_t byActor, std::int32_t actor, net::rooms::Properties changes) {
  std::lock_guard lock(mutex_);
  // Being master gives no right to another player's properties.
  if (byActor != actor) return ErrorCode::NotOwnPlayer;
  auto it = players_.find(actor);
  if (it == players_.end()) return ErrorCode::NotOwnPlayer;
  if (changes.empty()) return ErrorCode::EmptyChange;
  PropertyTable& table = it->second.properties;
  ErrorCode refused = CheckChange(table, changes, settings_.maxPropertiesPerPlayer,
                                  settings_.maxPlayerPropertyBytes);
  if (refused != ErrorCode::Ok) return refused;
  // As in SetRoomProps: encoded first, then moved into the table.
  net::rooms::Message changed(std::in_place_type<net::rooms::PlayerPropsChanged>, byActor, actor,
                              std::move(changes));
  Frame frame = EncodeFrame(changed);
  table.Apply(std::move(std::get<net::rooms::PlayerPropsChanged>(changed).changes));
  Broadcast(frame);
  return ErrorCode::Ok;
}

void Room::SetNickName(std::int32_t actor, const std::string& nickName) {
  std::lock_guard lock(mutex_);
  auto it = players_.find(actor);
  if (it == players_.end()) return;
  // The size budget reserves maxNameLength bytes per seat, so the name must already be within that
  // limit.
  it->second.nickName = nickName;
  Broadcast(EncodeFrame(net::rooms::NickNameChanged{actor, nickName}));
}

bool Room::Gone() const {
  std::lock_guard lock(mutex_);
  return gone_;
}

net::rooms::Joined Room::Snapshot(std::int32_t localActor) const {
  net::rooms::Joined joined;
  joined.name = name_;
  joined.localActor = localActor;
  joined.masterActor = master_;
  joined.room = {maxPlayers_, open_, visible_, properties_.Values(), lobbyKeys_};
  for (const auto& [actor, player] : players_) {
    joined.players.push_back({actor, player.nickName, player.properties.Values()});
  }
  return joined;
}

void Room::Broadcast(const Frame& frame, std::int32_t except) const {
  for (const auto& [actor, player] : players_) {
    if (actor == except) continue;
    // A player whose connection object is gone is skipped but stays in players_ until Leave.
    if (auto peer = player.peer.lock()) peer->Send(frame);
  }
}

void Room::UpdateJoinable() {
  // Must run after each change to gone_, open_ or the player count; visible_ and maxPlayers_ keep
  // their initial values.
  joinable_.store(!gone_ && open_ && visible_ && players_.size() < maxPlayers_, std::memory_order_relaxed);
}

}  // namespace server::rooms
