/*
 * Gives property values a readable name and log text, and merges change sets into property tables.
 * Describe switches on the type tag and dereferences the accessor of that same type, so the
 * accessor cannot come back empty there. ApplyChanges is where a null value turns into a deletion.
 */
#include "net/rooms/value.h"

#include <ostream>

namespace net::rooms {

const char* ValueTypeName(ValueType type) {
  switch (type) {
    case ValueType::Null: return "null";
    case ValueType::Byte: return "byte";
    case ValueType::Short: return "short";
    case ValueType::Int: return "int";
    case ValueType::String: return "string";
    case ValueType::ByteArray: return "byte[]";
    case ValueType::IntArray: return "int[]";
  }
  return "?";
}

std::string Value::Describe() const {
  switch (Type()) {
    case ValueType::Null: return "null";
    case ValueType::Byte: return "byte " + std::to_string(*AsByte());
    case ValueType::Short: return "short " + std::to_string(*AsShort());
    case ValueType::Int: return "int " + std::to_string(*AsInt());
    case ValueType::String: return "string \"" + *AsString() + "\"";
    case ValueType::ByteArray: return "byte[" + std::to_string(AsBytes()->size()) + "]";
    case ValueType::IntArray: return "int[" + std::to_string(AsInts()->size()) + "]";
  }
  return "?";
}

std::ostream& operator<<(std::ostream& out, const Value& value) { return out << value.Describe(); }

void ApplyChanges(Properties& table, const Properties& changes) {
  for (const auto& [key, value] : changes) {
    if (value.IsNull()) {
      // Erasing an absent key does nothing, so applying the same change set twice gives the same
      // table.
      table.erase(key);
    } else {
      table.insert_or_assign(key, value);
    }
  }
}

const Value* FindValue(const Properties& table, std::string_view key) {
  auto it = table.find(key);
  // The pointer refers to the table's own entry and dangles once that entry is erased.
  return it == table.end() ? nullptr : &it->second;
}

}  // namespace net::rooms
