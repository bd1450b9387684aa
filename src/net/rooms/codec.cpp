#include "net/rooms/codec.h"

#include <set>

#include "base/utf8.h"
#include "net/rooms/wire_io.h"

namespace net::rooms {
namespace {

// ---- values and tables ----

void PutValue(WireWriter& w, const Value& v) {
  w.U8(static_cast<std::uint8_t>(v.Type()));
  switch (v.Type()) {
    case ValueType::Null: break;
    case ValueType::Byte: w.U8(*v.AsByte()); break;
    case ValueType::Short: w.I16(*v.AsShort()); break;
    case ValueType::Int: w.I32(*v.AsInt()); break;
    case ValueType::String: w.String(*v.AsString()); break;
    case ValueType::ByteArray:
      w.U16(static_cast<std::uint16_t>(v.AsBytes()->size()));
      for (auto b : *v.AsBytes()) w.U8(b);
      break;
    case ValueType::IntArray:
      w.U16(static_cast<std::uint16_t>(v.AsInts()->size()));
      for (auto i : *v.AsInts()) w.I32(i);
      break;
  }
}

void PutTable(WireWriter& w, const Properties& table) {
  w.U16(static_cast<std::uint16_t>(table.size()));
  for (const auto& [key, value] : table) {
    w.Key(key);
    PutValue(w, value);
  }
}

std::size_t ArrayCount(WireReader& r, const WireLimits& limits, std::size_t elementSize) {
  std::size_t count = r.U16();
  if (count > limits.maxArrayLength) {
    r.Fail(ErrorCode::ArrayTooLong, "array of " + std::to_string(count) + " elements, limit " +
                                        std::to_string(limits.maxArrayLength));
    return 0;
  }
  if (r.Remaining() < count * elementSize) r.Fail(ErrorCode::BadMessage, "truncated array");
  return r.Failed() ? 0 : count;
}

Value GetValue(WireReader& r, const WireLimits& limits) {
  std::uint8_t tag = r.U8();
  switch (tag) {
    case 0: return Value();
    case 1: return Value::Byte(r.U8());
    case 2: return Value::Short(r.I16());
    case 3: return Value::Int(r.I32());
    case 4: return Value::String(r.String("string value", limits.maxStringLength));
    case 5: {
      std::string_view raw = r.Raw(ArrayCount(r, limits, 1));
      return Value::Bytes(std::vector<std::uint8_t>(raw.begin(), raw.end()));
    }
    case 6: {
      std::vector<std::int32_t> ints(ArrayCount(r, limits, 4));
      for (auto& i : ints) i = r.I32();
      return Value::Ints(std::move(ints));
    }
    default:
      r.Fail(ErrorCode::BadMessage, "unknown value tag " + std::to_string(tag));
      return Value();
  }
}

std::size_t EntryCount(WireReader& r, const WireLimits& limits, const char* what) {
  std::size_t count = r.U16();
  if (count > limits.maxEntries) {
    r.Fail(ErrorCode::TooManyProperties, std::string(what) + ": " + std::to_string(count) + " entries, limit " +
                                             std::to_string(limits.maxEntries));
    return 0;
  }
  return count;
}

Properties GetTable(WireReader& r, const WireLimits& limits, bool allowNull) {
  Properties table;
  std::size_t count = EntryCount(r, limits, "properties");
  for (std::size_t i = 0; i < count && !r.Failed(); ++i) {
    std::string key = r.Key(limits.maxKeyLength);
    Value value = GetValue(r, limits);
    if (r.Failed()) break;
    if (!allowNull && value.IsNull()) r.Fail(ErrorCode::BadMessage, "null value for \"" + key + "\" here");
    if (!table.emplace(std::move(key), std::move(value)).second) r.Fail(ErrorCode::BadMessage, "duplicate key");
  }
  return table;
}

std::int32_t GetActor(WireReader& r, const char* field) {
  std::int32_t actor = r.I32();
  if (!r.Failed() && actor < 1) r.Fail(ErrorCode::BadMessage, std::string(field) + ": actor must be >= 1");
  return actor;
}

std::string GetName(WireReader& r, const char* field, const WireLimits& limits) {
  return r.String(field, limits.maxNameLength);
}

// ---- room options and players ----

void PutOptions(WireWriter& w, const RoomOptions& o) {
  w.U8(o.maxPlayers);
  w.Bool(o.open);
  w.Bool(o.visible);
  PutTable(w, o.properties);
  w.U16(static_cast<std::uint16_t>(o.lobbyKeys.size()));
  for (const auto& key : o.lobbyKeys) w.Key(key);
}

RoomOptions GetOptions(WireReader& r, const WireLimits& limits) {
  RoomOptions o;
  o.maxPlayers = r.U8();
  if (!r.Failed() && o.maxPlayers == 0) r.Fail(ErrorCode::BadMessage, "maxPlayers must be 1..255");
  o.open = r.Bool("open");
  o.visible = r.Bool("visible");
  o.properties = GetTable(r, limits, false);
  std::size_t keys = EntryCount(r, limits, "lobby keys");
  for (std::size_t i = 0; i < keys && !r.Failed(); ++i) o.lobbyKeys.push_back(r.Key(limits.maxKeyLength));
  return o;
}

void PutPlayer(WireWriter& w, const PlayerInfo& p) {
  w.I32(p.actor);
  w.String(p.nickName);
  PutTable(w, p.properties);
}

PlayerInfo GetPlayer(WireReader& r, const WireLimits& limits) {
  PlayerInfo p;
  p.actor = GetActor(r, "actor");
  p.nickName = GetName(r, "nickName", limits);
  p.properties = GetTable(r, limits, false);
  return p;
}

// ---- message bodies: one Put and one Get per message ----

void Put(WireWriter& w, const Hello& m) {
  w.U8(m.protocolVersion);
  w.String(m.appVersion);
  w.String(m.gameVersion);
  w.U32(m.disconnectTimeoutMs);
  w.String(m.nickName);
}
void Put(WireWriter&, const JoinRandom&) {}
void Put(WireWriter& w, const CreateRoom& m) {
  w.String(m.name);
  PutOptions(w, m.options);
}
void Put(WireWriter& w, const JoinRoom& m) { w.String(m.name); }
void Put(WireWriter&, const LeaveRoom&) {}
void Put(WireWriter& w, const SetRoomProps& m) { PutTable(w, m.changes); }
void Put(WireWriter& w, const SetRoomOpen& m) { w.Bool(m.open); }
void Put(WireWriter& w, const SetPlayerProps& m) {
  w.I32(m.actor);
  PutTable(w, m.changes);
}
void Put(WireWriter& w, const Ping& m) { w.U32(m.clientTime); }
void Put(WireWriter& w, const SetNickName& m) { w.String(m.nickName); }
void Put(WireWriter& w, const Welcome& m) {
  w.U8(m.protocolVersion);
  w.I32(m.serverTime);
  w.U32(m.playersOnline);
  w.U32(m.disconnectTimeoutMs);
  w.U32(m.pingIntervalMs);
}
void Put(WireWriter& w, const PlayersOnline& m) { w.U32(m.count); }
void Put(WireWriter& w, const Joined& m) {
  w.String(m.name);
  w.I32(m.localActor);
  w.I32(m.masterActor);
  PutOptions(w, m.room);
  w.U16(static_cast<std::uint16_t>(m.players.size()));
  for (const auto& p : m.players) PutPlayer(w, p);
}
void Put(WireWriter& w, const PlayerEntered& m) { PutPlayer(w, m.player); }
void Put(WireWriter& w, const PlayerLeft& m) {
  w.I32(m.actor);
  w.I32(m.masterActor);
}
void Put(WireWriter& w, const RoomPropsChanged& m) {
  w.I32(m.byActor);
  PutTable(w, m.changes);
}
void Put(WireWriter& w, const PlayerPropsChanged& m) {
  w.I32(m.byActor);
  w.I32(m.actor);
  PutTable(w, m.changes);
}
void Put(WireWriter& w, const RoomOpenChanged& m) {
  w.I32(m.byActor);
  w.Bool(m.open);
}
void Put(WireWriter& w, const Pong& m) {
  w.U32(m.clientTime);
  w.I32(m.serverTime);
}
void Put(WireWriter& w, const Error& m) {
  w.U8(m.request);
  w.U16(static_cast<std::uint16_t>(m.code));
  w.String(m.message);
}
void Put(WireWriter& w, const Disconnect& m) {
  w.U16(static_cast<std::uint16_t>(m.cause));
  w.String(m.message);
}
void Put(WireWriter&, const Left&) {}
void Put(WireWriter& w, const NickNameChanged& m) {
  w.I32(m.actor);
  w.String(m.nickName);
}

Message GetBody(MessageType type, WireReader& r, const WireLimits& limits) {
  switch (type) {
    case MessageType::Hello: {
      Hello m;
      m.protocolVersion = r.U8();
      m.appVersion = GetName(r, "appVersion", limits);
      m.gameVersion = GetName(r, "gameVersion", limits);
      m.disconnectTimeoutMs = r.U32();
      m.nickName = GetName(r, "nickName", limits);
      return m;
    }
    case MessageType::JoinRandom: return JoinRandom{};
    case MessageType::CreateRoom: {
      CreateRoom m;
      m.name = GetName(r, "name", limits);
      m.options = GetOptions(r, limits);
      return m;
    }
    case MessageType::JoinRoom: return JoinRoom{GetName(r, "name", limits)};
    case MessageType::LeaveRoom: return LeaveRoom{};
    case MessageType::SetRoomProps: return SetRoomProps{GetTable(r, limits, true)};
    case MessageType::SetRoomOpen: return SetRoomOpen{r.Bool("open")};
    case MessageType::SetPlayerProps: {
      SetPlayerProps m;
      m.actor = GetActor(r, "actor");
      m.changes = GetTable(r, limits, true);
      return m;
    }
    case MessageType::Ping: return Ping{r.U32()};
    case MessageType::SetNickName: return SetNickName{GetName(r, "nickName", limits)};
    case MessageType::Welcome: {
      Welcome m;
      m.protocolVersion = r.U8();
      m.serverTime = r.I32();
      m.playersOnline = r.U32();
      m.disconnectTimeoutMs = r.U32();
      m.pingIntervalMs = r.U32();
      return m;
    }
    case MessageType::PlayersOnline: return PlayersOnline{r.U32()};
    case MessageType::Joined: {
      Joined m;
      m.name = GetName(r, "name", limits);
      m.localActor = GetActor(r, "localActor");
      m.masterActor = GetActor(r, "masterActor");
      m.room = GetOptions(r, limits);
      std::size_t count = EntryCount(r, limits, "players");
      for (std::size_t i = 0; i < count && !r.Failed(); ++i) m.players.push_back(GetPlayer(r, limits));
      return m;
    }
    case MessageType::PlayerEntered: return PlayerEntered{GetPlayer(r, limits)};
    case MessageType::PlayerLeft: {
      PlayerLeft m;
      m.actor = GetActor(r, "actor");
      m.masterActor = GetActor(r, "masterActor");
      return m;
    }
    case MessageType::RoomPropsChanged: {
      RoomPropsChanged m;
      m.byActor = GetActor(r, "byActor");
      m.changes = GetTable(r, limits, true);
      return m;
    }
    case MessageType::PlayerPropsChanged: {
      PlayerPropsChanged m;
      m.byActor = GetActor(r, "byActor");
      m.actor = GetActor(r, "actor");
      m.changes = GetTable(r, limits, true);
      return m;
    }
    case MessageType::RoomOpenChanged: {
      RoomOpenChanged m;
      m.byActor = GetActor(r, "byActor");
      m.open = r.Bool("open");
      return m;
    }
    case MessageType::Pong: {
      Pong m;
      m.clientTime = r.U32();
      m.serverTime = r.I32();
      return m;
    }
    case MessageType::Error: {
      Error m;
      m.request = r.U8();
      std::uint16_t code = r.U16();
      if (!r.Failed() && !IsKnownErrorCode(code)) r.Fail(ErrorCode::BadMessage, "unknown error code");
      m.code = static_cast<ErrorCode>(code);
      m.message = r.String("message", limits.maxStringLength);
      return m;
    }
    case MessageType::Disconnect: {
      Disconnect m;
      std::uint16_t cause = r.U16();
      if (!r.Failed() && !IsServerCause(cause)) r.Fail(ErrorCode::BadMessage, "unknown disconnect cause");
      m.cause = static_cast<DisconnectCause>(cause);
      m.message = r.String("message", limits.maxStringLength);
      return m;
    }
    case MessageType::Left: return Left{};
    case MessageType::NickNameChanged: {
      NickNameChanged m;
      m.actor = GetActor(r, "actor");
      m.nickName = GetName(r, "nickName", limits);
      return m;
    }
  }
  return Left{};  // unreachable: the type byte was checked
}

}  // namespace

WireLimits WireLimits::FormatMaximum() { return WireLimits{255, 65535, 65535, 65535, 65535}; }

std::string Encode(const Message& message) {
  WireWriter w;
  w.U8(static_cast<std::uint8_t>(TypeOf(message)));
  std::visit([&w](const auto& m) { Put(w, m); }, message);
  return w.Take();
}

DecodeResult Decode(std::string_view bytes, const WireLimits& limits) {
  DecodeResult result;
  WireReader r(bytes);
  result.type = r.U8();
  if (r.Failed()) {
    result.error = ErrorCode::BadMessage;
    result.detail = "empty message";
    return result;
  }
  if (!IsKnownMessageType(result.type)) {
    result.error = ErrorCode::BadMessage;
    result.detail = "unknown message type " + std::to_string(result.type);
    return result;
  }
  Message message = GetBody(static_cast<MessageType>(result.type), r, limits);
  if (!r.Failed() && !r.AtEnd()) r.Fail(ErrorCode::BadMessage, "bytes after the end of the message");
  if (r.Failed()) {
    result.error = r.Code();
    result.detail = std::string(MessageTypeName(static_cast<MessageType>(result.type))) + ": " + r.Detail();
    return result;
  }
  result.message = std::move(message);
  return result;
}

ErrorCode CheckTable(const Properties& table, const WireLimits& limits) {
  if (table.size() > limits.maxEntries) return ErrorCode::TooManyProperties;
  for (const auto& [key, value] : table) {
    if (key.empty() || key.size() > limits.maxKeyLength) return ErrorCode::KeyTooLong;
    if (!base::IsValidUtf8(key)) return ErrorCode::BadMessage;
    if (const std::string* s = value.AsString()) {
      if (s->size() > limits.maxStringLength) return ErrorCode::StringTooLong;
      if (!base::IsValidUtf8(*s)) return ErrorCode::BadMessage;
    }
    if (value.AsBytes() && value.AsBytes()->size() > limits.maxArrayLength) return ErrorCode::ArrayTooLong;
    if (value.AsInts() && value.AsInts()->size() > limits.maxArrayLength) return ErrorCode::ArrayTooLong;
  }
  return ErrorCode::Ok;
}

std::size_t EncodedSize(const Value& value) {
  switch (value.Type()) {
    case ValueType::Null: return 1;
    case ValueType::Byte: return 2;
    case ValueType::Short: return 3;
    case ValueType::Int: return 5;
    case ValueType::String: return 3 + value.AsString()->size();
    case ValueType::ByteArray: return 3 + value.AsBytes()->size();
    case ValueType::IntArray: return 3 + 4 * value.AsInts()->size();
  }
  return 1;
}

}  // namespace net::rooms
