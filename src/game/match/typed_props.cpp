/*
 * Each typed reader finds the key, asks the value for exactly one type and falls back when either
 * step yields nothing, so a caller cannot tell a missing key from a value of another type. Scalars
 * and strings leave as copies, while the two array readers return pointers to data the table still
 * holds.
 */
#include "game/match/typed_props.h"

namespace quibbo {

using net::rooms::FindValue;
using net::rooms::Properties;

int TypedProps::Byte(const Properties& table, std::string_view key, int absent) {
  const net::rooms::Value* v = FindValue(table, key);
  auto b = v ? v->AsByte() : std::nullopt;
  return b ? static_cast<int>(*b) : absent;
}

int TypedProps::Short(const Properties& table, std::string_view key, int absent) {
  const net::rooms::Value* v = FindValue(table, key);
  auto s = v ? v->AsShort() : std::nullopt;
  return s ? static_cast<int>(*s) : absent;
}

std::int32_t TypedProps::Int(const Properties& table, std::string_view key, std::int32_t absent) {
  const net::rooms::Value* v = FindValue(table, key);
  auto i = v ? v->AsInt() : std::nullopt;
  return i ? *i : absent;
}

std::optional<std::string> TypedProps::String(const Properties& table, std::string_view key) {
  const net::rooms::Value* v = FindValue(table, key);
  const std::string* s = v ? v->AsString() : nullptr;
  if (!s) return std::nullopt;
  return *s;
}

const std::vector<std::uint8_t>* TypedProps::Bytes(const Properties& table, std::string_view key) {
  const net::rooms::Value* v = FindValue(table, key);
  return v ? v->AsBytes() : nullptr;
}

const std::vector<std::int32_t>* TypedProps::Ints(const Properties& table, std::string_view key) {
  const net::rooms::Value* v = FindValue(table, key);
  return v ? v->AsInts() : nullptr;
}

std::string TypedProps::Describe(const Properties& table) {
  std::string text;
  for (const auto& [key, value] : table) {
    // Non-empty text means an entry was already written, as even an empty key leaves its "=". Two
    // entries therefore get one separator, and an empty table gives "".
    if (!text.empty()) text += ", ";
    text += key + "=" + value.Describe();
  }
  return text;
}

}  // namespace quibbo
