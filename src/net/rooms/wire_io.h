// Little-endian primitives of the room protocol: a Writer that appends to a
// byte string and a bounds-checked Reader that remembers its first failure.
// Used only by the codec. Plain objects; one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "net/rooms/codes.h"

namespace net::rooms {

class WireWriter {
 public:
  void U8(std::uint8_t v) { out_.push_back(static_cast<char>(v)); }
  void U16(std::uint16_t v);
  void U32(std::uint32_t v);
  void I16(std::int16_t v) { U16(static_cast<std::uint16_t>(v)); }
  void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
  void Bool(bool v) { U8(v ? 1 : 0); }
  void Bytes(std::string_view bytes) { out_.append(bytes); }
  // Length-prefixed text; the caller keeps it within the prefix's range.
  void String(std::string_view s);
  void Key(std::string_view key);

  void Reserve(std::size_t bytes) { out_.reserve(bytes); }
  std::string Take() { return std::move(out_); }

 private:
  std::string out_;
};

class WireReader {
 public:
  explicit WireReader(std::string_view in) : in_(in) {}

  std::uint8_t U8();
  std::uint16_t U16();
  std::uint32_t U32();
  std::int16_t I16() { return static_cast<std::int16_t>(U16()); }
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
  bool Bool(const char* field);
  // A u16-prefixed UTF-8 string of at most maxLength bytes.
  std::string String(const char* field, std::size_t maxLength);
  // A u8-prefixed UTF-8 key of 1..maxLength bytes.
  std::string Key(std::size_t maxLength);
  // Takes `count` raw bytes (after the caller checked the count).
  std::string_view Raw(std::size_t count);

  // Records a failure; only the first one is kept. Reading after a failure
  // yields zeros, so a decoder can run to its end and check once.
  void Fail(ErrorCode code, std::string detail);
  bool Failed() const { return code_ != ErrorCode::Ok; }
  ErrorCode Code() const { return code_; }
  const std::string& Detail() const { return detail_; }
  bool AtEnd() const { return pos_ == in_.size(); }
  std::size_t Remaining() const { return in_.size() - pos_; }

 private:
  bool Need(std::size_t n);
  std::string_view in_;
  std::size_t pos_ = 0;
  ErrorCode code_ = ErrorCode::Ok;
  std::string detail_;
};

}  // namespace net::rooms
