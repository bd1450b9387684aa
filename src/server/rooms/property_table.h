// A room's or a player's property table with the bookkeeping its limits need
// (entry count and encoded size). The owner serialises access (the room lock).
#pragma once

#include <cstddef>

#include "net/rooms/codes.h"
#include "net/rooms/value.h"

namespace server::rooms {

class PropertyTable {
 public:
  // Whether applying `changes` keeps the table within maxEntries and maxBytes.
  net::rooms::ErrorCode Check(const net::rooms::Properties& changes, std::size_t maxEntries,
                              std::size_t maxBytes) const;
  void Apply(const net::rooms::Properties& changes);
  // The table's size in a message (entry count, keys and values).
  std::size_t WireBytes() const { return WireBytes(values_.size(), bytes_); }
  std::size_t WireBytesAfter(const net::rooms::Properties& changes) const;

  const net::rooms::Properties& Values() const { return values_; }

 private:
  struct Size {
    std::size_t entries = 0;
    std::size_t bytes = 0;
  };
  Size SizeAfter(const net::rooms::Properties& changes) const;
  // A u16 count, and one key-length byte per entry besides the entry's bytes.
  static std::size_t WireBytes(std::size_t entries, std::size_t bytes) { return 2 + entries + bytes; }

  net::rooms::Properties values_;
  std::size_t bytes_ = 0;  // sum of key lengths and encoded value sizes
};

}  // namespace server::rooms
