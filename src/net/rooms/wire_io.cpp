/*
 * Turns integers, length-prefixed text and keys into bytes and back, least significant byte first.
 * Wider integers are built from U8 on both sides, so the byte order holds on any host. Each read
 * passes through Need, and the first failure makes later reads return zero or empty.
 */
#include "net/rooms/wire_io.h"

#include "base/utf8.h"

namespace net::rooms {

void WireWriter::U16(std::uint16_t v) {
  U8(static_cast<std::uint8_t>(v));
  U8(static_cast<std::uint8_t>(v >> 8));
}

void WireWriter::U32(std::uint32_t v) {
  U16(static_cast<std::uint16_t>(v));
  U16(static_cast<std::uint16_t>(v >> 16));
}

void WireWriter::String(std::string_view s) {
  U16(static_cast<std::uint16_t>(s.size()));
  Bytes(s);
}

void WireWriter::Key(std::string_view key) {
  U8(static_cast<std::uint8_t>(key.size()));
  Bytes(key);
}

// Comparing with Remaining, rather than adding n to the position, cannot overflow, since pos_
// never passes the end.
bool WireReader::Need(std::size_t n) {
  if (Failed()) return false;
  if (Remaining() < n) {
    Fail(ErrorCode::BadMessage, "truncated message");
    return false;
  }
  return true;
}

std::uint8_t WireReader::U8() {
  if (!Need(1)) return 0;
  return static_cast<std::uint8_t>(in_[pos_++]);
}

// Separate statements fix the order of the two reads, which operands of one expression would not:
// bytes 34 12 (hex) give 0x1234.
std::uint16_t WireReader::U16() {
  std::uint16_t lo = U8();
  std::uint16_t hi = U8();
  return static_cast<std::uint16_t>(lo | (hi << 8));
}

std::uint32_t WireReader::U32() {
  std::uint32_t lo = U16();
  std::uint32_t hi = U16();
  return lo | (hi << 16);
}

bool WireReader::Bool(const char* field) {
  std::uint8_t v = U8();
  if (v > 1) Fail(ErrorCode::BadMessage, std::string(field) + ": bool must be 0 or 1");
  return v == 1;
}

std::string_view WireReader::Raw(std::size_t count) {
  if (!Need(count)) return {};
  std::string_view out = in_.substr(pos_, count);
  pos_ += count;
  return out;
}

// The limit counts bytes, not characters, and is checked before the bytes are taken, so an
// oversized length gives StringTooLong even when the message is also cut short.
std::string WireReader::String(const char* field, std::size_t maxLength) {
  std::size_t length = U16();
  if (Failed()) return {};
  if (length > maxLength) {
    Fail(ErrorCode::StringTooLong,
         std::string(field) + ": " + std::to_string(length) + " bytes, limit " + std::to_string(maxLength));
    return {};
  }
  std::string_view bytes = Raw(length);
  if (!Failed() && !base::IsValidUtf8(bytes)) Fail(ErrorCode::BadMessage, std::string(field) + ": not UTF-8");
  return std::string(bytes);
}

std::string WireReader::Key(std::size_t maxLength) {
  std::size_t length = U8();
  if (Failed()) return {};
  if (length == 0 || length > maxLength) {
    Fail(ErrorCode::KeyTooLong,
         "key of " + std::to_string(length) + " bytes, allowed 1.." + std::to_string(maxLength));
    return {};
  }
  std::string_view bytes = Raw(length);
  if (!Failed() && !base::IsValidUtf8(bytes)) Fail(ErrorCode::BadMessage, "key: not UTF-8");
  return std::string(bytes);
}

// Moving to the end also makes AtEnd true, so a decoder must check Failed before it takes AtEnd as
// success.
void WireReader::Fail(ErrorCode code, std::string detail) {
  if (Failed()) return;
  code_ = code;
  detail_ = std::move(detail);
  pos_ = in_.size();
}

}  // namespace net::rooms
