// A small map that keeps its keys in the order they were first added, for the
// save store's few entries (linear search; the store holds about eight).
// Not thread-safe; owned by one thread.
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace quibbo {

template <class K, class V>
class InsertionMap {
 public:
  using Entry = std::pair<K, V>;

  const V* Find(const K& key) const {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.first == key; });
    return it == entries_.end() ? nullptr : &it->second;
  }
  bool Contains(const K& key) const { return Find(key) != nullptr; }

  // Replaces the value of a present key in place; appends a new key at the end.
  void Set(const K& key, V value) {
    if (auto* slot = const_cast<V*>(Find(key))) {
      *slot = std::move(value);
    } else {
      entries_.emplace_back(key, std::move(value));
    }
  }

  bool Erase(const K& key) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.first == key; });
    if (it == entries_.end()) return false;
    entries_.erase(it);
    return true;
  }

  void Clear() { entries_.clear(); }
  std::size_t Size() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }

  std::vector<K> Keys() const {
    std::vector<K> keys;
    keys.reserve(entries_.size());
    for (const auto& e : entries_) keys.push_back(e.first);
    return keys;
  }

  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

  bool operator==(const InsertionMap&) const = default;

 private:
  std::vector<Entry> entries_;
};

}  // namespace quibbo
