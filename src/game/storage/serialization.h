// Plain records for going between the save store and JSON.
//   Serialization<K, V>  the map form: {"keys":[...],"values":[...]}, pairs in map order
//   Serialization<T>     the list form: {"target":[...]}
// Element types are anything nlohmann::json converts. Parsing failures are
// values (none), never exceptions. Not thread-safe; one thread per object.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/storage/insertion_map.h"

namespace quibbo {

namespace serialization_detail {

// Compact, UTF-8 kept as is; a value that is not valid UTF-8 is written with
// replacement characters instead of failing the whole text. Members come out in
// name order, so the map form writes "keys" before "values".
inline std::string Dump(const nlohmann::json& json) {
  return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

inline std::optional<nlohmann::json> ParseObject(std::string_view text) {
  auto json = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!json.is_object()) return std::nullopt;
  return json;
}

// A missing member reads as an empty list (as for any plain record); a member of
// the wrong shape fails.
template <class T>
bool ReadList(const nlohmann::json& object, const char* name, std::vector<T>& out) {
  auto it = object.find(name);
  if (it == object.end()) return true;
  if (!it->is_array()) return false;
  try {
    out = it->template get<std::vector<T>>();
  } catch (const nlohmann::json::exception&) {
    return false;
  }
  return true;
}

}  // namespace serialization_detail

template <class... T>
class Serialization;

template <class K, class V>
class Serialization<K, V> {
 public:
  std::vector<K> keys;
  std::vector<V> values;

  Serialization() = default;
  explicit Serialization(InsertionMap<K, V> map) : target_(std::move(map)) {}

  const InsertionMap<K, V>& ToDictionary() const { return target_; }

  // Fills keys and values from the map, then writes {"keys":[...],"values":[...]}.
  std::string ToJson() {
    keys = target_.Keys();
    values.clear();
    for (const auto& entry : target_) values.push_back(entry.second);
    nlohmann::json json;
    json["keys"] = keys;
    json["values"] = values;
    return serialization_detail::Dump(json);
  }

  // Parses the record and rebuilds the map from the pairs up to the shorter
  // list; surplus entries of the longer one are ignored. A key that repeats
  // keeps its first place and takes the later value.
  static std::optional<Serialization> FromJson(std::string_view text) {
    auto json = serialization_detail::ParseObject(text);
    Serialization form;
    if (!json || !serialization_detail::ReadList(*json, "keys", form.keys) ||
        !serialization_detail::ReadList(*json, "values", form.values)) {
      return std::nullopt;
    }
    std::size_t count = std::min(form.keys.size(), form.values.size());
    for (std::size_t i = 0; i < count; ++i) form.target_.Set(form.keys[i], form.values[i]);
    return form;
  }

 private:
  InsertionMap<K, V> target_;
};

template <class T>
class Serialization<T> {
 public:
  std::vector<T> target;

  Serialization() = default;
  explicit Serialization(std::vector<T> list) : target(std::move(list)) {}

  const std::vector<T>& ToList() const { return target; }

  std::string ToJson() const {
    nlohmann::json json;
    json["target"] = target;
    return serialization_detail::Dump(json);
  }

  static std::optional<Serialization> FromJson(std::string_view text) {
    auto json = serialization_detail::ParseObject(text);
    Serialization form;
    if (!json || !serialization_detail::ReadList(*json, "target", form.target)) return std::nullopt;
    return form;
  }
};

}  // namespace quibbo
