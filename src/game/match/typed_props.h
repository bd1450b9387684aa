// Typed reads of a room-service property table, one per wire width the match
// protocol uses: a reader unboxes exactly the type it names and treats a value
// of any other type as absent. Pure functions; any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/rooms/value.h"

namespace quibbo {

class TypedProps {
 public:
  TypedProps() = delete;

  // A byte as 0..255, or `absent`.
  static int Byte(const net::rooms::Properties& table, std::string_view key, int absent = 0);
  // A short sign-extended, or `absent`.
  static int Short(const net::rooms::Properties& table, std::string_view key, int absent = 0);
  static std::int32_t Int(const net::rooms::Properties& table, std::string_view key, std::int32_t absent = 0);
  // None when absent.
  static std::optional<std::string> String(const net::rooms::Properties& table, std::string_view key);
  // Null when absent; valid while the table is unchanged.
  static const std::vector<std::uint8_t>* Bytes(const net::rooms::Properties& table, std::string_view key);
  static const std::vector<std::int32_t>* Ints(const net::rooms::Properties& table, std::string_view key);

  // "L=byte 60, S=int 1234" for logs, in key order.
  static std::string Describe(const net::rooms::Properties& table);
};

}  // namespace quibbo
