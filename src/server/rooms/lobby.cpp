#include "server/rooms/lobby.h"

namespace server::rooms {

using net::rooms::ErrorCode;

Lobby::Placement Lobby::JoinRandom(const std::string& version, const std::shared_ptr<Peer>& peer,
                                   const std::string& nickName) {
  std::lock_guard lock(mutex_);
  auto it = versions_.find(version);
  if (it == versions_.end()) return {ErrorCode::NoMatchFound, nullptr, 0};
  for (const auto& [name, room] : it->second) {
    if (!room->LooksJoinable()) continue;
    // The flag may be stale by now, so a refusal only moves the scan on to the next room.
    Room::JoinResult joined = room->Join(peer, nickName, Room::JoinKind::Random);
    if (joined.error == ErrorCode::Ok) return {ErrorCode::Ok, room, joined.actor};
  }
  return {ErrorCode::NoMatchFound, nullptr, 0};
}

Lobby::Placement Lobby::Create(const std::string& version, const net::rooms::CreateRoom& request,
                               const std::shared_ptr<Peer>& peer, const std::string& nickName, std::size_t home) {
  if (request.name.empty()) return {ErrorCode::InvalidName, nullptr, 0};
  if (ErrorCode e = Room::CheckOptions(request.name, request.options, settings_); e != ErrorCode::Ok)
    return {e, nullptr, 0};
  std::lock_guard lock(mutex_);
  RoomsByName& rooms = versions_[version];
  auto existing = rooms.find(request.name);
  // A room whose last player just left may still be listed until its Remove.
  if (existing != rooms.end() && !existing->second->Gone()) return {ErrorCode::RoomExists, nullptr, 0};
  if (existing == rooms.end() && roomCount_ >= settings_.maxRooms) return {ErrorCode::TooManyRooms, nullptr, 0};
  auto room = std::make_shared<Room>(request.name, request.options, settings_, home);
  if (existing == rooms.end()) {
    rooms.emplace(request.name, room);
    ++roomCount_;
    metrics_.rooms.Add(1);
  } else {
    existing->second = room;
  }
  metrics_.roomsCreated.Add();
  Room::JoinResult joined = room->Join(peer, nickName, Room::JoinKind::Creator);
  return {ErrorCode::Ok, room, joined.actor};
}

Lobby::Placement Lobby::JoinByName(const std::string& version, const std::string& name,
                                   const std::shared_ptr<Peer>& peer, const std::string& nickName) {
  std::lock_guard lock(mutex_);
  auto v = versions_.find(version);
  if (v == versions_.end()) return {ErrorCode::RoomNotFound, nullptr, 0};
  auto it = v->second.find(name);
  if (it == v->second.end()) return {ErrorCode::RoomNotFound, nullptr, 0};
  Room::JoinResult joined = it->second->Join(peer, nickName, Room::JoinKind::ByName);
  if (joined.error != ErrorCode::Ok) return {joined.error, nullptr, 0};
  return {ErrorCode::Ok, it->second, joined.actor};
}

void Lobby::Remove(const std::string& version, const std::shared_ptr<Room>& room) {
  std::lock_guard lock(mutex_);
  auto v = versions_.find(version);
  if (v == versions_.end()) return;
  auto it = v->second.find(room->Name());
  // Create may already have put a new room under this name. Comparing pointers leaves that one
  // listed, and the count untouched, when the old room's Remove arrives late.
  if (it == v->second.end() || it->second != room) return;
  v->second.erase(it);
  if (v->second.empty()) versions_.erase(v);
  --roomCount_;
  metrics_.rooms.Add(-1);
}

}  // namespace server::rooms
