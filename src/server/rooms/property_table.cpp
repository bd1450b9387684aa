/*
 * Applies batches of property changes, where a null value deletes its key, while keeping a running
 * byte total. Check works out the resulting size without changing anything; Apply enforces no
 * limit, so callers run Check first.
 */
#include "server/rooms/property_table.h"

#include "net/rooms/codec.h"

namespace server::rooms {
namespace {

std::size_t EntrySize(const std::string& key, const net::rooms::Value& value) {
  return key.size() + net::rooms::EncodedSize(value);
}

}  // namespace

net::rooms::ErrorCode PropertyTable::Check(const net::rooms::Properties& changes, std::size_t maxEntries,
                                           std::size_t maxBytes) const {
  std::size_t entries = values_.size();
  std::size_t bytes = bytes_;
  for (const auto& [key, value] : changes) {
    auto old = values_.find(key);
    if (old != values_.end()) {
      // Takes the old entry out before adding the new one, so only the net change counts:
      // replacing a 10-byte entry with a 12-byte one adds 2 bytes and no entry.
      --entries;
      bytes -= EntrySize(key, old->second);
    }
    if (!value.IsNull()) {
      ++entries;
      bytes += EntrySize(key, value);
    }
  }
  if (entries > maxEntries) return net::rooms::ErrorCode::TooManyProperties;
  if (bytes > maxBytes) return net::rooms::ErrorCode::PropertiesTooLarge;
  return net::rooms::ErrorCode::Ok;
}

void PropertyTable::Apply(const net::rooms::Properties& changes) {
  for (const auto& [key, value] : changes) {
    auto old = values_.find(key);
    if (old != values_.end()) {
      bytes_ -= EntrySize(key, old->second);
      values_.erase(old);
    }
    if (!value.IsNull()) {
      bytes_ += EntrySize(key, value);
      values_.emplace(key, value);
    }
  }
}

}  // namespace server::rooms
