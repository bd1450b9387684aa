/*
 * Gives codes and causes their names and decides which raw numbers the decoder may accept as one.
 * The two checks compare against the ends of a range, so they rely on the enumerators in codes.h
 * being numbered without gaps.
 */
#include "net/rooms/codes.h"

namespace net::rooms {

// The switch has no default, which lets a compiler warn about an enumerator left out. A number
// outside the enumeration gives "Unknown", never null.
const char* ErrorCodeName(ErrorCode code) {
  switch (code) {
    case ErrorCode::Ok: return "Ok";
    case ErrorCode::BadMessage: return "BadMessage";
    case ErrorCode::HelloRequired: return "HelloRequired";
    case ErrorCode::AlreadyInRoom: return "AlreadyInRoom";
    case ErrorCode::NotInRoom: return "NotInRoom";
    case ErrorCode::NoMatchFound: return "NoMatchFound";
    case ErrorCode::RoomExists: return "RoomExists";
    case ErrorCode::RoomNotFound: return "RoomNotFound";
    case ErrorCode::RoomClosed: return "RoomClosed";
    case ErrorCode::RoomFull: return "RoomFull";
    case ErrorCode::NotMaster: return "NotMaster";
    case ErrorCode::NotOwnPlayer: return "NotOwnPlayer";
    case ErrorCode::TooManyProperties: return "TooManyProperties";
    case ErrorCode::KeyTooLong: return "KeyTooLong";
    case ErrorCode::StringTooLong: return "StringTooLong";
    case ErrorCode::ArrayTooLong: return "ArrayTooLong";
    case ErrorCode::InvalidName: return "InvalidName";
    case ErrorCode::TooManyRooms: return "TooManyRooms";
    case ErrorCode::EmptyChange: return "EmptyChange";
    case ErrorCode::PropertiesTooLarge: return "PropertiesTooLarge";
    case ErrorCode::ServerBusy: return "ServerBusy";
  }
  return "Unknown";
}

// Names the client-side causes too, although IsServerCause refuses them on the wire.
const char* DisconnectCauseName(DisconnectCause cause) {
  switch (cause) {
    case DisconnectCause::None: return "None";
    case DisconnectCause::ClientDisconnect: return "ClientDisconnect";
    case DisconnectCause::ServerShutdown: return "ServerShutdown";
    case DisconnectCause::ClientTimeout: return "ClientTimeout";
    case DisconnectCause::MessageTooLarge: return "MessageTooLarge";
    case DisconnectCause::RateLimitExceeded: return "RateLimitExceeded";
    case DisconnectCause::ProtocolViolation: return "ProtocolViolation";
    case DisconnectCause::UnsupportedProtocol: return "UnsupportedProtocol";
    case DisconnectCause::SendQueueOverflow: return "SendQueueOverflow";
    case DisconnectCause::ConnectFailed: return "ConnectFailed";
    case DisconnectCause::ConnectionLost: return "ConnectionLost";
    case DisconnectCause::ServerTimeout: return "ServerTimeout";
  }
  return "Unknown";
}

// Accepts 0 to 20, Ok included. A code added after ServerBusy needs this bound moved, or decoding
// an Error that carries it fails.
bool IsKnownErrorCode(std::uint16_t code) { return code <= static_cast<std::uint16_t>(ErrorCode::ServerBusy); }

// Accepts 1 to 8. None (0) and the client's own causes from 100 up are refused, so a Disconnect
// frame carrying ConnectionLost does not decode.
bool IsServerCause(std::uint16_t cause) {
  return cause >= static_cast<std::uint16_t>(DisconnectCause::ClientDisconnect) &&
         cause <= static_cast<std::uint16_t>(DisconnectCause::SendQueueOverflow);
}

}  // namespace net::rooms
