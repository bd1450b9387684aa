/*
 * Puts typed reads and writes over the backend object's JSON fields. Scalar reads try the object's
 * typed getter first and look at the raw value only to name its type in the error line. Writes
 * widen to 64-bit integers and doubles. List reads differ in strictness: GetStrings turns whatever
 * it finds into text, while GetIntArray gives up on the first element of a wrong type.
 */
#include "game/backend/nc_extension.h"

#include <array>

#include "engine/log.h"
#include "game/frame/util.h"

namespace quibbo {

namespace {

using nlohmann::json;

// A null pointer prints as "nothing" and a stored JSON null as "null", so the log tells the two
// apart.
void TypeError(const char* operation, const std::string& key, const json* value) {
  Util::Error(true, std::string("NCExtension.") + operation + ": field \"" + key + "\" holds " +
                        (value ? value->type_name() : "nothing"));
}

// The search resumes behind the inserted text, so replacing "." by ".." ends. `what` must not be
// empty: an empty text is found at every position and the loop would not finish.
void ReplaceAll(std::string& text, std::string_view what, std::string_view with) {
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
    text.replace(at, what.size(), with);
  }
}

}  // namespace

std::optional<std::int32_t> NCExtension::GetInt(const Object& o, const std::string& key) {
  // Keeps the low 32 bits: 4294967297 reads as 1.
  if (auto v = o.GetInt(key)) return static_cast<std::int32_t>(*v);
  TypeError("GetInt", key, o.Raw(key));
  return std::nullopt;
}

void NCExtension::IncInt(Object& o, const std::string& key, std::int32_t amount) {
  o.Increment(key, static_cast<std::int64_t>(amount));
}

void NCExtension::SetInt(Object& o, const std::string& key, std::int32_t value) {
  o.SetInt(key, static_cast<std::int64_t>(value));
}

std::optional<float> NCExtension::GetFloat(Object& o, const std::string& key) {
  // This write is why the object is not const: reading a missing rate changes the record.
  if (!o.Has(key)) o.SetDouble(key, 0.001);
  if (auto v = o.GetDouble(key)) return static_cast<float>(*v);  // integers too
  TypeError("GetFloat", key, o.Raw(key));
  return std::nullopt;
}

void NCExtension::IncFloat(Object& o, const std::string& key, float amount) {
  o.Increment(key, static_cast<double>(amount));
}

void NCExtension::SetFloat(Object& o, const std::string& key, float value) {
  // Widening keeps the float's rounding, so 0.001f is stored as about 0.0010000000475, not as the
  // double 0.001.
  o.SetDouble(key, static_cast<double>(value));
}

std::optional<std::string> NCExtension::GetString(const Object& o, const std::string& key) {
  if (auto v = o.GetString(key)) return v;
  TypeError("GetString", key, o.Raw(key));
  return std::nullopt;
}

void NCExtension::SetString(Object& o, const std::string& key, const std::string& text) { o.SetString(key, text); }

void NCExtension::AddStrings(Object& o, const std::string& key, const std::string& text) { o.AddUnique(key, text); }

void NCExtension::RemoveStrings(Object& o, const std::string& key, const std::string& text) { o.Remove(key, text); }

std::vector<std::string> NCExtension::GetStrings(const Object& o, const std::string& key) {
  const json* v = o.Raw(key);
  // Falls back without an error line. A list that exists but is empty comes back empty, without
  // the "0".
  if (v == nullptr || !v->is_array()) return {"0"};
  std::vector<std::string> out;
  out.reserve(v->size());
  // Other elements become their JSON text, so the number 5 reads as "5".
  for (const json& item : *v) out.push_back(item.is_string() ? item.get<std::string>() : item.dump());
  return out;
}

std::optional<std::vector<std::int32_t>> NCExtension::GetIntArray(const Object& o, const std::string& key) {
  const json* v = o.Raw(key);
  if (v == nullptr || !v->is_array()) return std::nullopt;  // absent, null or not a list
  std::vector<std::int32_t> out;
  out.reserve(v->size());
  std::string logLine = key;
  for (const json& item : *v) {
    // One bad element, even 1.0, discards the whole list; skipping it would shift all the words
    // after it.
    if (!item.is_number_integer()) {
      TypeError("GetIntArray", key, &item);
      return std::nullopt;
    }
    out.push_back(static_cast<std::int32_t>(item.get<std::int64_t>()));
    logLine += "," + std::to_string(out.back());
  }
  engine::LogDebug(logLine);
  return out;
}

void NCExtension::SetIntArray(Object& o, const std::string& key, const std::vector<std::int32_t>& values) {
  // Made an array explicitly, since a default json value is null and empty `values` would then
  // store null instead of an empty list.
  json list = json::array();
  for (std::int32_t word : values) list.push_back(static_cast<std::int64_t>(word));
  o.Set(key, std::move(list));
}

NcObject NCExtension::GetLink(const Object& o, const std::string& key) {
  const json* v = o.Raw(key);
  // No error line here, as a record without a link is an ordinary case.
  if (v == nullptr || !v->is_object()) return nullptr;
  // The client reads these as strings; a link from elsewhere is checked first.
  for (const char* name : {"className", "objectId", "createdAt", "updatedAt"}) {
    auto it = v->find(name);
    bool required = std::string_view(name) == "className" || std::string_view(name) == "objectId";
    // True means the link is refused: the class name and id must be present as strings, while the
    // two times may be absent but must be strings if present.
    if (it == v->end() ? required : !it->is_string()) {
      TypeError("GetLink", key, v);
      return nullptr;
    }
  }
  return o.GetObject(key);
}

// Each match is replaced on its own, so with a space "a--b" becomes "a", two spaces, "b". The
// passes run one after another, so a replacement holding a character from later in the table would
// itself be replaced.
std::string NCExtension::RemoveRegexMeta(std::string_view text, std::string_view replacement) {
  static constexpr std::array<std::string_view, 18> kMeta = {"\\", "*", "+", ".", "?", "{", "}", "(", ")",
                                                             "[",  "]", "^", "$", "-", "|", "/", ",", "\u3000"};
  std::string out(text);
  for (std::string_view meta : kMeta) ReplaceAll(out, meta, replacement);
  return out;
}

}  // namespace quibbo
