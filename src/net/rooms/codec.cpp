/*
 * Turns a Message into one binary frame and a frame back into a checked Message, both by running a
 * walker over the Fields lists. Encode walks the message twice, first with FieldSizer to learn the
 * length and then with FieldWriter to produce the bytes, so those two must change together. Decode
 * picks the variant alternative from the type byte and fills it through a FieldReader. Failures on
 * the way in are recorded in the shared WireReader, and Decode looks there before it hands out a
 * message.
 */
#include "net/rooms/codec.h"

#include <type_traits>
#include <utility>
#include <vector>

#include "base/utf8.h"
#include "net/rooms/message_fields.h"
#include "net/rooms/wire_io.h"

namespace net::rooms {
namespace {

// ---- values and tables ----

void PutValue(WireWriter& w, const Value& v) {
  // The enumerator's number is itself the tag, so ValueType must keep the numbering that
  // GetValue's cases expect. The Int 5 becomes 03 05 00 00 00.
  w.U8(static_cast<std::uint8_t>(v.Type()));
  switch (v.Type()) {
    case ValueType::Null: break;
    case ValueType::Byte: w.U8(*v.AsByte()); break;
    case ValueType::Short: w.I16(*v.AsShort()); break;
    case ValueType::Int: w.I32(*v.AsInt()); break;
    case ValueType::String: w.String(*v.AsString()); break;
    case ValueType::ByteArray:
      // The count is narrowed to 16 bits while the loop writes every element, so the two agree
      // only up to 65535 elements; CheckTable keeps senders within that.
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

// Reads an element count and proves it plausible before the caller allocates. With elementSize 4,
// a count of 3 needs 12 bytes still unread; with 11 left the reader fails. Failure yields 0, so
// callers build an empty array and need no check of their own.
std::size_t ArrayCount(WireReader& r, const WireLimits& limits, std::size_t elementSize) {
  std::size_t count = r.U16();
  if (count > limits.maxArrayLength) {
    r.Fail(ErrorCode::ArrayTooLong,
           "array of " + std::to_string(count) + " elements, limit " + std::to_string(limits.maxArrayLength));
    return 0;
  }
  if (r.Remaining() < count * elementSize) r.Fail(ErrorCode::BadMessage, "truncated array");
  return r.Failed() ? 0 : count;
}

// A failed read still returns some value, so the caller has to ask the reader whether it failed
// before using it.
Value GetValue(WireReader& r, const WireLimits& limits) {
  std::uint8_t tag = r.U8();
  switch (tag) {
    case 0: return Value();
    case 1: return Value::Byte(r.U8());
    case 2: return Value::Short(r.I16());
    case 3: return Value::Int(r.I32());
    case 4: return Value::String(r.String("string value", limits.maxStringLength));
    case 5: {
      // The view is copied into a vector, so the Value does not depend on the frame's memory.
      std::string_view raw = r.Raw(ArrayCount(r, limits, 1));
      return Value::Bytes(std::vector<std::uint8_t>(raw.begin(), raw.end()));
    }
    case 6: {
      std::vector<std::int32_t> ints(ArrayCount(r, limits, 4));
      for (auto& i : ints) i = r.I32();
      return Value::Ints(std::move(ints));
    }
    default: r.Fail(ErrorCode::BadMessage, "unknown value tag " + std::to_string(tag)); return Value();
  }
}

// Entries vary in size, so the count can't be weighed against the remaining bytes as ArrayCount
// does. Callers instead add one entry at a time and stop at the first failure, which ends a short
// frame with a large count early.
std::size_t EntryCount(WireReader& r, const WireLimits& limits, const char* what) {
  std::size_t count = r.U16();
  if (count > limits.maxEntries) {
    r.Fail(ErrorCode::TooManyProperties, std::string(what) + ": " + std::to_string(count) + " entries, limit " +
                                             std::to_string(limits.maxEntries));
    return 0;
  }
  return count;
}

// Tables that describe a whole state pass allowNull as false; the change tables of property writes
// pass true.
Properties GetTable(WireReader& r, const WireLimits& limits, bool allowNull) {
  Properties table;
  std::size_t count = EntryCount(r, limits, "properties");
  for (std::size_t i = 0; i < count && !r.Failed(); ++i) {
    std::string key = r.Key(limits.maxKeyLength);
    Value value = GetValue(r, limits);
    // Leaves before a half-read entry is stored or its placeholder value is mistaken for a null
    // that was sent.
    if (r.Failed()) break;
    if (!allowNull && value.IsNull()) r.Fail(ErrorCode::BadMessage, "null value for \"" + key + "\" here");
    // A repeated key leaves the first value in place and makes emplace report false, which rejects
    // the message instead of choosing between the two values.
    if (!table.emplace(std::move(key), std::move(value)).second) r.Fail(ErrorCode::BadMessage, "duplicate key");
  }
  return table;
}

// ---- the two walkers of the field lists in message_fields.h ----

// Writes each field; the message was checked by its sender (CheckTable and the
// name limits), so nothing here can fail.
class FieldWriter {
 public:
  explicit FieldWriter(WireWriter& w) : w_(w) {}

  void U8(std::uint8_t v) { w_.U8(v); }
  void U16(std::uint16_t v) { w_.U16(v); }
  void U32(std::uint32_t v) { w_.U32(v); }
  void I32(std::int32_t v) { w_.I32(v); }
  void Bool(const char*, bool v) { w_.Bool(v); }
  void Name(const char*, const std::string& s) { w_.String(s); }
  void Text(const char*, const std::string& s) { w_.String(s); }
  void Actor(const char*, std::int32_t actor) { w_.I32(actor); }
  void Key(const std::string& key) { w_.Key(key); }
  void Table(const Properties& table, bool) { PutTable(w_, table); }
  template <class E, class Known>
  void Enum16(E v, Known, const char*) {
    w_.U16(static_cast<std::uint16_t>(v));
  }
  void Check(bool, const char*) {}
  // Passes the walker itself to the callback, so nested fields, such as those of each PlayerInfo,
  // go through the same writer.
  template <class T, class Each>
  void List(const char*, std::vector<T>& items, Each each) {
    w_.U16(static_cast<std::uint16_t>(items.size()));
    for (auto& item : items) each(*this, item);
  }

 private:
  WireWriter& w_;
};

// Counts the bytes FieldWriter will write, so that a message is encoded into a
// buffer of its exact size (a line of 53 words would otherwise grow the buffer
// four times).
class FieldSizer {
 public:
  void U8(std::uint8_t) { bytes += 1; }
  void U16(std::uint16_t) { bytes += 2; }
  void U32(std::uint32_t) { bytes += 4; }
  void I32(std::int32_t) { bytes += 4; }
  void Bool(const char*, bool) { bytes += 1; }
  void Name(const char*, const std::string& s) { bytes += 2 + s.size(); }
  void Text(const char*, const std::string& s) { bytes += 2 + s.size(); }
  void Actor(const char*, std::int32_t) { bytes += 4; }
  void Key(const std::string& key) { bytes += 1 + key.size(); }
  // Mirrors PutTable: two bytes of count, then a length byte, the key and the value for each
  // entry. One Int under the key "hp" takes 2 + 1 + 2 + 5 = 10 bytes.
  void Table(const Properties& table, bool) {
    bytes += 2;
    for (const auto& [key, value] : table) bytes += 1 + key.size() + EncodedSize(value);
  }
  template <class E, class Known>
  void Enum16(E, Known, const char*) {
    bytes += 2;
  }
  void Check(bool, const char*) {}
  template <class T, class Each>
  void List(const char*, std::vector<T>& items, Each each) {
    bytes += 2;
    for (auto& item : items) each(*this, item);
  }

  std::size_t bytes = 0;
};

// Reads and checks each field against the limits; the first failure sticks in
// the reader and later fields read as zeros.
class FieldReader {
 public:
  FieldReader(WireReader& r, const WireLimits& limits) : r_(r), limits_(limits) {}

  void U8(std::uint8_t& v) { v = r_.U8(); }
  void U16(std::uint16_t& v) { v = r_.U16(); }
  void U32(std::uint32_t& v) { v = r_.U32(); }
  void I32(std::int32_t& v) { v = r_.I32(); }
  void Bool(const char* field, bool& v) { v = r_.Bool(field); }
  void Name(const char* field, std::string& s) { s = r_.String(field, limits_.maxNameLength); }
  void Text(const char* field, std::string& s) { s = r_.String(field, limits_.maxStringLength); }
  void Actor(const char* field, std::int32_t& actor) {
    actor = r_.I32();
    if (!r_.Failed() && actor < 1) r_.Fail(ErrorCode::BadMessage, std::string(field) + ": actor must be >= 1");
  }
  void Key(std::string& key) { key = r_.Key(limits_.maxKeyLength); }
  void Table(Properties& table, bool allowNull) { table = GetTable(r_, limits_, allowNull); }
  template <class E, class Known>
  void Enum16(E& v, Known known, const char* unknown) {
    // The raw number is tested before the cast. An unknown one is still stored in v, but Decode
    // then discards the whole message.
    std::uint16_t raw = r_.U16();
    if (!r_.Failed() && !known(raw)) r_.Fail(ErrorCode::BadMessage, unknown);
    v = static_cast<E>(raw);
  }
  void Check(bool ok, const char* detail) {
    if (!r_.Failed() && !ok) r_.Fail(ErrorCode::BadMessage, detail);
  }
  template <class T, class Each>
  void List(const char* what, std::vector<T>& items, Each each) {
    std::size_t count = EntryCount(r_, limits_, what);
    // Each item is appended empty and filled in place, so a failure can leave the last one
    // incomplete; it goes away with the rejected message.
    for (std::size_t i = 0; i < count && !r_.Failed(); ++i) each(*this, items.emplace_back());
  }

 private:
  WireReader& r_;
  // Held by reference: the limits must outlive the reader.
  const WireLimits& limits_;
};

template <std::size_t... I>
Message ReadBody(std::size_t index, FieldReader& reader, std::index_sequence<I...>) {
  Message message;
  ((I == index ? (Fields(reader, message.emplace<I>()), 0) : 0), ...);
  return message;
}

}  // namespace

// A key's length is stored in one byte, hence 255; the other lengths and counts have two, hence
// 65535.
WireLimits WireLimits::FormatMaximum() { return WireLimits{255, 65535, 65535, 65535, 65535}; }

std::string Encode(const Message& message) {
  // The walkers only read the fields; the lists take them by reference so
  // that one declaration serves both directions.
  auto walk = [&message](auto& io) {
    // The cast drops const from the caller's message, which holds only while every walker used
    // here leaves the fields unchanged.
    std::visit([&io](const auto& m) { Fields(io, const_cast<std::decay_t<decltype(m)>&>(m)); }, message);
  };
  FieldSizer sizer;
  walk(sizer);
  WireWriter w;
  // The extra 1 is the type byte, which is in no field list. A Ping takes 1 + 4 = 5 bytes.
  w.Reserve(1 + sizer.bytes);
  w.U8(static_cast<std::uint8_t>(TypeOf(message)));
  FieldWriter writer(w);
  walk(writer);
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
  // Must come before IndexOf, since the type decides which alternative is read.
  if (!IsKnownMessageType(result.type)) {
    result.error = ErrorCode::BadMessage;
    result.detail = "unknown message type " + std::to_string(result.type);
    return result;
  }
  FieldReader reader(r, limits);
  Message message = ReadBody(IndexOf(static_cast<MessageType>(result.type)), reader,
                             std::make_index_sequence<std::variant_size_v<Message>>());
  // For a message without a body, this means the type byte has to be the entire frame.
  if (!r.Failed() && !r.AtEnd()) r.Fail(ErrorCode::BadMessage, "bytes after the end of the message");
  if (r.Failed()) {
    result.error = r.Code();
    result.detail = std::string(MessageTypeName(static_cast<MessageType>(result.type))) + ": " + r.Detail();
    return result;
  }
  result.message = std::move(message);
  return result;
}

// Returns the first violation found. Null values pass, because whether they are allowed depends on
// the message that carries the table.
ErrorCode CheckTable(const Properties& table, const WireLimits& limits) {
  if (table.size() > limits.maxEntries) return ErrorCode::TooManyProperties;
  for (const auto& [key, value] : table) {
    // An empty key shares the code for one that is too long.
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

// Has to match PutValue. The 3 is the tag plus a two-byte length or count, so an array of four
// ints takes 3 + 4 * 4 = 19 bytes.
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
