/*
 * Maps a message's position in the variant to its type byte and back, over two separate ranges:
 * 1..10 for client requests and 64..76 for server messages. TypeOf and IndexOf undo each other for
 * known types, and IsKnownMessageType tells whether a raw byte lies in either range.
 */
#include "net/rooms/messages.h"

namespace net::rooms {
namespace {

// The variant's alternatives are declared in MessageType order: client
// requests 1..10, then server messages from 64.
constexpr std::size_t kClientTypes = 10;
constexpr std::uint8_t kFirstServerType = 64;
// 23 alternatives less 10 requests leave 13. A new server message must go at the end of both the
// enum and the variant, with no gap between numbers.
constexpr std::size_t kServerTypes = std::variant_size_v<Message> - kClientTypes;

}  // namespace

MessageType TypeOf(const Message& message) {
  // Joined sits at index 12, so its type is 64 + (12 - 10) = 66.
  std::size_t i = message.index();
  if (i < kClientTypes) return static_cast<MessageType>(i + 1);
  return static_cast<MessageType>(kFirstServerType + (i - kClientTypes));
}

std::size_t IndexOf(MessageType type) {
  auto t = static_cast<std::size_t>(type);
  // Type 66 gives 10 + (66 - 64) = 12. The arithmetic is unsigned, so 0 or a value in 11..63 would
  // wrap to a huge index.
  return t <= kClientTypes ? t - 1 : kClientTypes + (t - kFirstServerType);
}

bool IsKnownMessageType(std::uint8_t type) {
  return (type >= 1 && type <= kClientTypes) ||
         (type >= kFirstServerType && type < kFirstServerType + kServerTypes);
}

const char* MessageTypeName(MessageType type) {
  switch (type) {
    case MessageType::Hello: return "Hello";
    case MessageType::JoinRandom: return "JoinRandom";
    case MessageType::CreateRoom: return "CreateRoom";
    case MessageType::JoinRoom: return "JoinRoom";
    case MessageType::LeaveRoom: return "LeaveRoom";
    case MessageType::SetRoomProps: return "SetRoomProps";
    case MessageType::SetRoomOpen: return "SetRoomOpen";
    case MessageType::SetPlayerProps: return "SetPlayerProps";
    case MessageType::Ping: return "Ping";
    case MessageType::SetNickName: return "SetNickName";
    case MessageType::Welcome: return "Welcome";
    case MessageType::PlayersOnline: return "PlayersOnline";
    case MessageType::Joined: return "Joined";
    case MessageType::PlayerEntered: return "PlayerEntered";
    case MessageType::PlayerLeft: return "PlayerLeft";
    case MessageType::RoomPropsChanged: return "RoomPropsChanged";
    case MessageType::PlayerPropsChanged: return "PlayerPropsChanged";
    case MessageType::RoomOpenChanged: return "RoomOpenChanged";
    case MessageType::Pong: return "Pong";
    case MessageType::Error: return "Error";
    case MessageType::Disconnect: return "Disconnect";
    case MessageType::Left: return "Left";
    case MessageType::NickNameChanged: return "NickNameChanged";
  }
  // Reached by a value with no enumerator, such as 0 or 20 cast from a byte.
  return "Unknown";
}

}  // namespace net::rooms
