// Error codes and disconnect causes of the room service, with their names.
// Shared by server and client; the numbers are on the wire (docs/protocol.md).
// Plain functions; any thread.
#pragma once

#include <cstdint>

namespace net::rooms {

// Sent in an Error reply; the request changed nothing.
enum class ErrorCode : std::uint16_t {
  Ok = 0,
  BadMessage = 1,           // the message could not be decoded
  HelloRequired = 2,        // a request before Hello, or a second Hello
  AlreadyInRoom = 3,        // join or create while in a room
  NotInRoom = 4,            // a room request outside a room
  NoMatchFound = 5,         // random join: no open, visible, not full room of this version
  RoomExists = 6,           // create: the name is taken
  RoomNotFound = 7,         // join by name: no such room
  RoomClosed = 8,           // join by name: the room is closed
  RoomFull = 9,             // join by name: the room is full
  NotMaster = 10,           // a room write by a player who is not the master client
  NotOwnPlayer = 11,        // a write to another player's properties
  TooManyProperties = 12,   // the table would exceed its property limit
  KeyTooLong = 13,          // a key is empty or longer than the key limit
  StringTooLong = 14,       // a string value, room name or nick name is longer than its limit
  ArrayTooLong = 15,        // an array value is longer than the array limit
  InvalidName = 16,         // an empty room name
  TooManyRooms = 17,        // create: the server holds its maximum number of rooms
  EmptyChange = 18,         // a property write with no keys
  PropertiesTooLarge = 19,  // the table's encoded size would exceed its limit
  ServerBusy = 20,          // join or create: the server takes no newcomers now; try again later
};

// Sent in a Disconnect message (and as the WebSocket close reason) just before
// the server closes; the client adds its own causes for what it sees locally.
enum class DisconnectCause : std::uint16_t {
  None = 0,                 // no cause (offline mode ended)
  ClientDisconnect = 1,     // the client asked to disconnect
  ServerShutdown = 2,       // the server is stopping
  ClientTimeout = 3,        // the server heard nothing from the client within its disconnect time-out
  MessageTooLarge = 4,      // a message exceeded the size limit
  RateLimitExceeded = 5,    // more operations per second than the limit allows
  ProtocolViolation = 6,    // repeated malformed messages, or no Hello in time
  UnsupportedProtocol = 7,  // the Hello named a protocol version the server does not speak
  SendQueueOverflow = 8,    // the client read too slowly; its pending broadcasts exceeded the limit
  // Client-side causes (never sent by the server):
  ConnectFailed = 100,   // the connection or the WebSocket handshake failed
  ConnectionLost = 101,  // the connection closed without a Disconnect message
  ServerTimeout = 102,   // the client heard nothing from the server within its disconnect time-out
};

const char* ErrorCodeName(ErrorCode code);
const char* DisconnectCauseName(DisconnectCause cause);
// Whether a number received on the wire names a known code or server-sent cause.
bool IsKnownErrorCode(std::uint16_t code);
bool IsServerCause(std::uint16_t cause);

}  // namespace net::rooms
