// Reads and changes the fields of backend objects with the types every version
// of the game writes them in: counters and flags as 64-bit integers, rates as
// doubles, id lists as lists of strings, stroke data as a list of integers.
// Counters change only through increments and lists only through add-unique
// and remove, so that devices changing the same record add up on the server.
// A field of an unexpected type is a programming error: the read logs it and
// gives none, and the caller stops. Stateless; main thread only (the objects are).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/backend/backend_object.h"

namespace quibbo {

using NcObject = std::shared_ptr<net::backend::BackendObject>;

class NCExtension {
 public:
  using Object = net::backend::BackendObject;

  NCExtension() = delete;

  // The 64-bit integer truncated to 32 bits.
  static std::optional<std::int32_t> GetInt(const Object& o, const std::string& key);
  static void IncInt(Object& o, const std::string& key, std::int32_t amount);
  static void SetInt(Object& o, const std::string& key, std::int32_t value);

  // A missing field is first added with the double 0.001 (sent with the next
  // save); doubles and 64-bit integers read in single precision.
  static std::optional<float> GetFloat(Object& o, const std::string& key);
  static void IncFloat(Object& o, const std::string& key, float amount);
  static void SetFloat(Object& o, const std::string& key, float value);

  static std::optional<std::string> GetString(const Object& o, const std::string& key);
  static void SetString(Object& o, const std::string& key, const std::string& text);

  // Add-unique and remove of one text, applied by the server at the next save.
  static void AddStrings(Object& o, const std::string& key, const std::string& text);
  static void RemoveStrings(Object& o, const std::string& key, const std::string& text);
  // The list's elements as text; the list {"0"} when the field is not a list.
  static std::vector<std::string> GetStrings(const Object& o, const std::string& key);

  // None when the field is absent, null or not a list (and, with an error line,
  // when an element is not an integer); otherwise every element truncated to
  // 32 bits. Logs the key and the values at debug level.
  static std::optional<std::vector<std::int32_t>> GetIntArray(const Object& o, const std::string& key);
  // Sets the field to the list of integers (stroke data).
  static void SetIntArray(Object& o, const std::string& key, const std::vector<std::int32_t>& values);

  // The record a pointer field (or an included object) names; null when the
  // field is absent or not a well-formed link.
  static NcObject GetLink(const Object& o, const std::string& key);

  // Replaces, in this order, each of \ * + . ? { } ( ) [ ] ^ $ - | / , and the
  // ideographic space U+3000 by `replacement`.
  static std::string RemoveRegexMeta(std::string_view text, std::string_view replacement);
};

}  // namespace quibbo
