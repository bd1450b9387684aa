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

net::rooms::ErrorCode PropertyTable::Check(const net::rooms::Properties& changes, std::size_t maxEntries,
                                           std::size_t maxBytes) const {
  Size size = SizeAfter(changes);
  if (size.entries > maxEntries) return net::rooms::ErrorCode::TooManyProperties;
  if (size.bytes > maxBytes) return net::rooms::ErrorCode::PropertiesTooLarge;
  return net::rooms::ErrorCode::Ok;
}

std::size_t PropertyTable::WireBytesAfter(const net::rooms::Properties& changes) const {
  Size size = SizeAfter(changes);
  return WireBytes(size.entries, size.bytes);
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
