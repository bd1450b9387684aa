// The one encoder and decoder of room messages, used by the server and the
// client. Every message is one binary WebSocket frame:
//
//   message  := type:u8 body            (body layout per type: docs/protocol.md)
//   integers := little-endian; u8 u16 u32 unsigned, i16 i32 two's complement
//   bool     := u8, 0 or 1
//   string   := length:u16 bytes        (valid UTF-8, length in bytes)
//   key      := length:u8 bytes         (1..maxKeyLength bytes of UTF-8)
//   value    := tag:u8 payload          (0 null, 1 byte u8, 2 short i16, 3 int i32,
//                                        4 string, 5 count:u16 u8*, 6 count:u16 i32*)
//   table    := count:u16 (key value)*  (keys unique)
//
// Decoding checks every field (lengths against the limits, enumerations, bools,
// uniqueness, no bytes left over) before anything else sees the message.
// Pure functions; any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "net/rooms/messages.h"

namespace net::rooms {

// The bounds a decoder enforces. The server uses its settings; the client
// accepts anything the format can hold, because the server already checked it.
struct WireLimits {
  std::size_t maxKeyLength = 32;       // bytes, at most 255
  std::size_t maxStringLength = 1024;  // bytes of a string value, at most 65535
  std::size_t maxNameLength = 64;      // bytes of a room name, nick name or version
  std::size_t maxArrayLength = 4096;   // elements, at most 65535
  std::size_t maxEntries = 1024;       // properties in one table, lobby keys, players; at most 65535

  static WireLimits FormatMaximum();
};

struct DecodeResult {
  std::optional<Message> message;   // set when the message is valid
  std::uint8_t type = 0;            // the type byte, when there was one
  ErrorCode error = ErrorCode::Ok;  // why it is not valid
  std::string detail;               // which field, for the Error reply and logs

  bool Ok() const { return message.has_value(); }
};

std::string Encode(const Message& message);
DecodeResult Decode(std::string_view bytes, const WireLimits& limits);

// Whether a table stays within `limits` (key, string and array lengths, entry
// count, UTF-8): what a sender checks before encoding, so nothing is cut short.
ErrorCode CheckTable(const Properties& table, const WireLimits& limits);

// Encoded size of a property value (tag included); the server's limits use it.
std::size_t EncodedSize(const Value& value);

}  // namespace net::rooms
