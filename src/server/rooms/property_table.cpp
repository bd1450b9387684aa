/*
 * Keeps a byte total beside the property map, so limits are judged without measuring the whole
 * table again. SizeAfter predicts what a change set would give, Check judges that figure, and
 * Apply carries the changes out without checking any limit. Throughout, a null value in a change
 * set means removal.
 */
#include "server/rooms/property_table.h"

#include "net/rooms/codec.h"

namespace server::rooms {
namespace {

std::size_t EntrySize(const std::string& key, const net::rooms::Value& value) {
  return key.size() + net::rooms::EncodedSize(value);
}

}  // namespace

PropertyTable::Size PropertyTable::SizeAfter(const net::rooms::Properties& changes) const {
  Size size{values_.size(), bytes_};
  for (const auto& [key, value] : changes) {
    auto old = values_.find(key);
    if (old != values_.end()) {
      // The old entry goes out first, so an overwrite counts once: replacing a 6-byte entry with 9
      // bytes turns {1, 6} into {1, 9}.
      --size.entries;
      size.bytes -= EntrySize(key, old->second);
    }
    if (!value.IsNull()) {
      ++size.entries;
      size.bytes += EntrySize(key, value);
    }
  }
  return size;
}

net::rooms::ErrorCode PropertyTable::Check(Size size, std::size_t maxEntries, std::size_t maxBytes) {
  if (size.entries > maxEntries) return net::rooms::ErrorCode::TooManyProperties;
  if (size.bytes > maxBytes) return net::rooms::ErrorCode::PropertiesTooLarge;
  return net::rooms::ErrorCode::Ok;
}

void PropertyTable::Apply(net::rooms::Properties changes) {
  for (auto change = changes.begin(); change != changes.end();) {
    // Taken early because extract unlinks the node, and `change` could then no longer step onward.
    auto next = std::next(change);
    auto old = values_.find(change->first);
    if (old != values_.end()) {
      bytes_ -= EntrySize(old->first, old->second);
      if (change->second.IsNull()) {
        values_.erase(old);
      } else {
        // Measured before the move empties the value.
        bytes_ += EntrySize(change->first, change->second);
        old->second = std::move(change->second);
      }
    } else if (!change->second.IsNull()) {
      bytes_ += EntrySize(change->first, change->second);
      values_.insert(changes.extract(change));
    }
    change = next;
  }
}

}  // namespace server::rooms
