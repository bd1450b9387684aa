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

  const net::rooms::Properties& Values() const { return values_; }

 private:
  net::rooms::Properties values_;
  std::size_t bytes_ = 0;  // sum of key lengths and encoded value sizes
};

}  // namespace server::rooms
