// A room's or a player's property table with the bookkeeping its limits need
// (entry count and encoded size). The owner serialises access (the room lock).
#pragma once

#include <cstddef>

#include "net/rooms/codes.h"
#include "net/rooms/value.h"

namespace server::rooms {

class PropertyTable {
 public:
  // The table's entry count and encoded key and value bytes.
  struct Size {
    std::size_t entries = 0;
    std::size_t bytes = 0;
  };

  // What the table would hold with `changes` applied: one look-up per key,
  // then judged by the checks below without another.
  Size SizeAfter(const net::rooms::Properties& changes) const;
  // Whether a table of `size` stays within maxEntries and maxBytes.
  static net::rooms::ErrorCode Check(Size size, std::size_t maxEntries, std::size_t maxBytes);
  // Takes the changes' entries over (the nodes move, nothing is copied).
  void Apply(net::rooms::Properties changes);
  // The table's size in a message (entry count, keys and values).
  std::size_t WireBytes() const { return WireBytes(Size{values_.size(), bytes_}); }
  // A u16 count, and one key-length byte per entry besides the entry's bytes.
  static std::size_t WireBytes(Size size) { return 2 + size.entries + size.bytes; }

  const net::rooms::Properties& Values() const { return values_; }

 private:
  net::rooms::Properties values_;
  std::size_t bytes_ = 0;  // sum of key lengths and encoded value sizes
};

}  // namespace server::rooms
