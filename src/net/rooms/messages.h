// Every message of the room protocol, one struct each, and the variant that
// holds any of them. The byte layout is in codec.h and docs/protocol.md.
// Plain value types; no threading rule of their own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "net/rooms/codes.h"
#include "net/rooms/value.h"

namespace net::rooms {

inline constexpr std::uint8_t kProtocolVersion = 1;

// The type byte that starts every message. Client requests are below 64,
// server messages from 64 on.
enum class MessageType : std::uint8_t {
  Hello = 1,
  JoinRandom = 2,
  CreateRoom = 3,
  JoinRoom = 4,
  LeaveRoom = 5,
  SetRoomProps = 6,
  SetRoomOpen = 7,
  SetPlayerProps = 8,
  Ping = 9,
  SetNickName = 10,
  Welcome = 64,
  PlayersOnline = 65,
  Joined = 66,
  PlayerEntered = 67,
  PlayerLeft = 68,
  RoomPropsChanged = 69,
  PlayerPropsChanged = 70,
  RoomOpenChanged = 71,
  Pong = 72,
  Error = 73,
  Disconnect = 74,
  Left = 75,
  NickNameChanged = 76,
};

const char* MessageTypeName(MessageType type);
bool IsKnownMessageType(std::uint8_t type);

// --- client to server ---

struct Hello {
  std::uint8_t protocolVersion = kProtocolVersion;
  std::string appVersion;
  std::string gameVersion;
  std::uint32_t disconnectTimeoutMs = 10000;
  std::string nickName;
  bool operator==(const Hello&) const = default;
};

struct JoinRandom {
  bool operator==(const JoinRandom&) const = default;
};

struct RoomOptions {
  std::uint8_t maxPlayers = 4;  // 1..255
  bool open = true;
  bool visible = true;
  Properties properties;               // initial room properties (no nulls)
  std::vector<std::string> lobbyKeys;  // keys shown in the lobby
  bool operator==(const RoomOptions&) const = default;
};

struct CreateRoom {
  std::string name;
  RoomOptions options;
  bool operator==(const CreateRoom&) const = default;
};

struct JoinRoom {
  std::string name;
  bool operator==(const JoinRoom&) const = default;
};

struct LeaveRoom {
  bool operator==(const LeaveRoom&) const = default;
};

struct SetRoomProps {
  Properties changes;  // null deletes
  bool operator==(const SetRoomProps&) const = default;
};

struct SetRoomOpen {
  bool open = true;
  bool operator==(const SetRoomOpen&) const = default;
};

struct SetPlayerProps {
  std::int32_t actor = 0;  // the player whose properties change: must be the sender's own
  Properties changes;
  bool operator==(const SetPlayerProps&) const = default;
};

struct Ping {
  std::uint32_t clientTime = 0;  // echoed in the Pong
  bool operator==(const Ping&) const = default;
};

struct SetNickName {
  std::string nickName;
  bool operator==(const SetNickName&) const = default;
};

// --- server to client ---

struct Welcome {
  std::uint8_t protocolVersion = kProtocolVersion;
  std::int32_t serverTime = 0;
  std::uint32_t playersOnline = 0;
  std::uint32_t disconnectTimeoutMs = 0;  // the time-out granted, within the server's bounds
  std::uint32_t pingIntervalMs = 0;       // how often the client should ping
  bool operator==(const Welcome&) const = default;
};

struct PlayersOnline {
  std::uint32_t count = 0;
  bool operator==(const PlayersOnline&) const = default;
};

struct PlayerInfo {
  std::int32_t actor = 0;
  std::string nickName;
  Properties properties;
  bool operator==(const PlayerInfo&) const = default;
};

struct Joined {
  std::string name;
  std::int32_t localActor = 0;
  std::int32_t masterActor = 0;
  RoomOptions room;                 // current flags, properties and lobby keys
  std::vector<PlayerInfo> players;  // ascending actor number, the local player included
  bool operator==(const Joined&) const = default;
};

struct PlayerEntered {
  PlayerInfo player;
  bool operator==(const PlayerEntered&) const = default;
};

struct PlayerLeft {
  std::int32_t actor = 0;
  std::int32_t masterActor = 0;  // the master after the leave
  bool operator==(const PlayerLeft&) const = default;
};

struct RoomPropsChanged {
  std::int32_t byActor = 0;
  Properties changes;
  bool operator==(const RoomPropsChanged&) const = default;
};

struct PlayerPropsChanged {
  std::int32_t byActor = 0;
  std::int32_t actor = 0;
  Properties changes;
  bool operator==(const PlayerPropsChanged&) const = default;
};

struct RoomOpenChanged {
  std::int32_t byActor = 0;
  bool open = true;
  bool operator==(const RoomOpenChanged&) const = default;
};

struct Pong {
  std::uint32_t clientTime = 0;
  std::int32_t serverTime = 0;
  bool operator==(const Pong&) const = default;
};

struct Error {
  std::uint8_t request = 0;  // the type byte of the refused request (0 when it could not be read)
  ErrorCode code = ErrorCode::BadMessage;
  std::string message;
  bool operator==(const Error&) const = default;
};

struct Disconnect {
  DisconnectCause cause = DisconnectCause::None;
  std::string message;
  bool operator==(const Disconnect&) const = default;
};

struct Left {
  bool operator==(const Left&) const = default;
};

struct NickNameChanged {
  std::int32_t actor = 0;
  std::string nickName;
  bool operator==(const NickNameChanged&) const = default;
};

using Message =
    std::variant<Hello, JoinRandom, CreateRoom, JoinRoom, LeaveRoom, SetRoomProps, SetRoomOpen, SetPlayerProps,
                 Ping, SetNickName, Welcome, PlayersOnline, Joined, PlayerEntered, PlayerLeft, RoomPropsChanged,
                 PlayerPropsChanged, RoomOpenChanged, Pong, Error, Disconnect, Left, NickNameChanged>;

MessageType TypeOf(const Message& message);
// The variant index of a known type (IsKnownMessageType).
std::size_t IndexOf(MessageType type);

}  // namespace net::rooms
