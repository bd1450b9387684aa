// The field list of every room message, declared once: the encoder and the
// decoder (codec.cpp) both walk these, so the two directions cannot drift apart.
// An IO is either the writer or the checked reader; each call names one field:
//   U8 U16 U32 I32   integers               Bool        u8, 0 or 1
//   Name             string, name limit     Text        string, string limit
//   Actor            i32 >= 1               Table       property table
//   Key              key                    List        count:u16 then the items
//   Enum16           u16 of a known value   Check       a rule the reader enforces
// The order of the calls is the order on the wire (docs/protocol.md).
// Templates over plain structs; any thread.
#pragma once

#include <type_traits>

#include "net/rooms/messages.h"

namespace net::rooms {

template <class IO>
void Fields(IO& io, RoomOptions& o) {
  io.U8(o.maxPlayers);
  io.Check(o.maxPlayers != 0, "maxPlayers must be 1..255");
  io.Bool("open", o.open);
  io.Bool("visible", o.visible);
  io.Table(o.properties, /*allowNull=*/false);
  io.List("lobby keys", o.lobbyKeys, [](IO& each, std::string& key) { each.Key(key); });
}

template <class IO>
void Fields(IO& io, PlayerInfo& p) {
  io.Actor("actor", p.actor);
  io.Name("nickName", p.nickName);
  io.Table(p.properties, /*allowNull=*/false);
}

// Messages without a body.
template <class IO, class M>
requires std::is_empty_v<M>
void Fields(IO&, M&) {}

// ---- client requests ----

template <class IO>
void Fields(IO& io, Hello& m) {
  io.U8(m.protocolVersion);
  io.Name("appVersion", m.appVersion);
  io.Name("gameVersion", m.gameVersion);
  io.U32(m.disconnectTimeoutMs);
  io.Name("nickName", m.nickName);
}

template <class IO>
void Fields(IO& io, CreateRoom& m) {
  io.Name("name", m.name);
  Fields(io, m.options);
}

template <class IO>
void Fields(IO& io, JoinRoom& m) {
  io.Name("name", m.name);
}

template <class IO>
void Fields(IO& io, SetRoomProps& m) {
  io.Table(m.changes, /*allowNull=*/true);
}

template <class IO>
void Fields(IO& io, SetRoomOpen& m) {
  io.Bool("open", m.open);
}

template <class IO>
void Fields(IO& io, SetPlayerProps& m) {
  io.Actor("actor", m.actor);
  io.Table(m.changes, /*allowNull=*/true);
}

template <class IO>
void Fields(IO& io, Ping& m) {
  io.U32(m.clientTime);
}

template <class IO>
void Fields(IO& io, SetNickName& m) {
  io.Name("nickName", m.nickName);
}

// ---- server messages ----

template <class IO>
void Fields(IO& io, Welcome& m) {
  io.U8(m.protocolVersion);
  io.I32(m.serverTime);
  io.U32(m.playersOnline);
  io.U32(m.disconnectTimeoutMs);
  io.U32(m.pingIntervalMs);
}

template <class IO>
void Fields(IO& io, PlayersOnline& m) {
  io.U32(m.count);
}

template <class IO>
void Fields(IO& io, Joined& m) {
  io.Name("name", m.name);
  io.Actor("localActor", m.localActor);
  io.Actor("masterActor", m.masterActor);
  Fields(io, m.room);
  io.List("players", m.players, [](IO& each, PlayerInfo& p) { Fields(each, p); });
}

template <class IO>
void Fields(IO& io, PlayerEntered& m) {
  Fields(io, m.player);
}

template <class IO>
void Fields(IO& io, PlayerLeft& m) {
  io.Actor("actor", m.actor);
  io.Actor("masterActor", m.masterActor);
}

template <class IO>
void Fields(IO& io, RoomPropsChanged& m) {
  io.Actor("byActor", m.byActor);
  io.Table(m.changes, /*allowNull=*/true);
}

template <class IO>
void Fields(IO& io, PlayerPropsChanged& m) {
  io.Actor("byActor", m.byActor);
  io.Actor("actor", m.actor);
  io.Table(m.changes, /*allowNull=*/true);
}

template <class IO>
void Fields(IO& io, RoomOpenChanged& m) {
  io.Actor("byActor", m.byActor);
  io.Bool("open", m.open);
}

template <class IO>
void Fields(IO& io, Pong& m) {
  io.U32(m.clientTime);
  io.I32(m.serverTime);
}

template <class IO>
void Fields(IO& io, Error& m) {
  io.U8(m.request);
  io.Enum16(m.code, IsKnownErrorCode, "unknown error code");
  io.Text("message", m.message);
}

template <class IO>
void Fields(IO& io, Disconnect& m) {
  io.Enum16(m.cause, IsServerCause, "unknown disconnect cause");
  io.Text("message", m.message);
}

template <class IO>
void Fields(IO& io, NickNameChanged& m) {
  io.Actor("actor", m.actor);
  io.Name("nickName", m.nickName);
}

}  // namespace net::rooms
