// Typed property values of the room service: the values that rooms and players
// carry (byte, short, int, string, byte array, int array) and null, which deletes
// a key when it is written. Plain value types; no threading rule of their own.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace net::rooms {

// The wire tag of each kind of value (docs/protocol.md, "Values").
enum class ValueType : std::uint8_t {
  Null = 0,
  Byte = 1,
  Short = 2,
  Int = 3,
  String = 4,
  ByteArray = 5,
  IntArray = 6
};

const char* ValueTypeName(ValueType type);

class Value {
 public:
  Value() = default;  // null
  static Value Byte(std::uint8_t v) { return Value(Storage(std::in_place_index<1>, v)); }
  static Value Short(std::int16_t v) { return Value(Storage(std::in_place_index<2>, v)); }
  static Value Int(std::int32_t v) { return Value(Storage(std::in_place_index<3>, v)); }
  static Value String(std::string v) { return Value(Storage(std::in_place_index<4>, std::move(v))); }
  static Value Bytes(std::vector<std::uint8_t> v) { return Value(Storage(std::in_place_index<5>, std::move(v))); }
  static Value Ints(std::vector<std::int32_t> v) { return Value(Storage(std::in_place_index<6>, std::move(v))); }

  ValueType Type() const { return static_cast<ValueType>(storage_.index()); }
  bool IsNull() const { return storage_.index() == 0; }

  // Each accessor returns the value only when it has exactly that type: a reader
  // unboxes the type the protocol names and treats anything else as absent.
  std::optional<std::uint8_t> AsByte() const { return Get<1>(); }
  std::optional<std::int16_t> AsShort() const { return Get<2>(); }
  std::optional<std::int32_t> AsInt() const { return Get<3>(); }
  const std::string* AsString() const { return std::get_if<4>(&storage_); }
  const std::vector<std::uint8_t>* AsBytes() const { return std::get_if<5>(&storage_); }
  const std::vector<std::int32_t>* AsInts() const { return std::get_if<6>(&storage_); }

  // A short human-readable form for logs, e.g. "byte 3" or "int[53]".
  std::string Describe() const;

  bool operator==(const Value&) const = default;

 private:
  using Storage = std::variant<std::monostate, std::uint8_t, std::int16_t, std::int32_t, std::string,
                               std::vector<std::uint8_t>, std::vector<std::int32_t>>;
  explicit Value(Storage s) : storage_(std::move(s)) {}
  template <std::size_t I>
  auto Get() const -> std::optional<std::variant_alternative_t<I, Storage>> {
    if (auto* p = std::get_if<I>(&storage_)) return *p;
    return std::nullopt;
  }
  Storage storage_;
};

// Writes Describe() (test failures print values this way).
std::ostream& operator<<(std::ostream& out, const Value& value);

// A property table: key -> value. In a change set a null value deletes the key.
using Properties = std::map<std::string, Value, std::less<>>;

// Applies a change set to a table: null values erase, others replace.
void ApplyChanges(Properties& table, const Properties& changes);

// The value under `key`, or null when absent.
const Value* FindValue(const Properties& table, std::string_view key);

}  // namespace net::rooms
