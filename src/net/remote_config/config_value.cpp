/*
 * Converts configuration values between their typed form, JSON and plain text. The operator's
 * document takes each value's type from its JSON literal, while the stored and transmitted form
 * names the type beside the value, and EntriesFromJson checks that the two agree. Both readers are
 * all or nothing: one bad member rejects the whole set, so a caller never gets half a
 * configuration. The fetch and throttle bodies are thin wrappers around the same helpers.
 */
#include "net/remote_config/config_value.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "net/json_parse.h"

namespace net::remote_config {
namespace {

using nlohmann::json;

// A JSON member as a typed value; none for types the configuration has no use for.
std::optional<ConfigValue> FromJson(const json& v) {
  switch (v.type()) {
    case json::value_t::number_integer: return ConfigValue::Integer(v.get<std::int64_t>());
    // The parser gives this type to integer literals without a minus sign, so an ordinary 60
    // arrives here. Only values above 2^63 - 1, such as 9223372036854775808, are refused, since
    // the cast below would change them.
    case json::value_t::number_unsigned:
      if (v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        return std::nullopt;
      }
      return ConfigValue::Integer(static_cast<std::int64_t>(v.get<std::uint64_t>()));
    case json::value_t::number_float:
      // 1e400 parses as infinity, which JSON cannot carry back out.
      if (!std::isfinite(v.get<double>())) return std::nullopt;
      return ConfigValue::Double(v.get<double>());
    case json::value_t::string: return ConfigValue::Text(v.get<std::string>());
    default: return std::nullopt;
  }
}

json ToJson(const ConfigValue& v) {
  switch (v.Type()) {
    case ValueType::Integer: return v.AsLong();
    case ValueType::Double: return v.AsDouble();
    case ValueType::String: return v.AsString();
  }
  return nullptr;
}

// This is the plain parser, which turns an integer too large for 64 bits into a double.
// EntriesFromJson then refuses it under the type "integer", because the value no longer matches
// the name.
std::optional<json> ParseJson(std::string_view text) {
  json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) return std::nullopt;
  return doc;
}

}  // namespace

const char* ValueTypeName(ValueType type) {
  switch (type) {
    case ValueType::Integer: return "integer";
    case ValueType::Double: return "double";
    case ValueType::String: return "string";
  }
  return "string";
}

// Compares against ValueTypeName instead of a second list, so writing and reading cannot drift
// apart. The match is exact, including case.
std::optional<ValueType> ValueTypeFromName(std::string_view name) {
  for (ValueType t : {ValueType::Integer, ValueType::Double, ValueType::String}) {
    if (name == ValueTypeName(t)) return t;
  }
  return std::nullopt;
}

ConfigValue ConfigValue::Integer(std::int64_t v) {
  ConfigValue c;
  c.value_ = v;
  return c;
}

ConfigValue ConfigValue::Double(double v) {
  ConfigValue c;
  c.value_ = v;
  return c;
}

ConfigValue ConfigValue::Text(std::string v) {
  ConfigValue c;
  c.value_ = std::move(v);
  return c;
}

// The variant has three alternatives, so what is neither integer nor double is text, including a
// default-constructed value.
ValueType ConfigValue::Type() const {
  if (std::holds_alternative<std::int64_t>(value_)) return ValueType::Integer;
  if (std::holds_alternative<double>(value_)) return ValueType::Double;
  return ValueType::String;
}

std::int64_t ConfigValue::AsLong() const {
  // Integers return directly: a detour through double would round values beyond 2^53.
  if (auto* i = std::get_if<std::int64_t>(&value_)) return *i;
  double d = AsDouble();
  // Out-of-range doubles would be undefined to convert; they read as 0.
  if (!(d > -9.2e18 && d < 9.2e18)) return 0;
  // The cast drops the fraction toward zero, so the text "-2.9" reads as -2.
  return static_cast<std::int64_t>(d);
}

double ConfigValue::AsDouble() const {
  if (auto* i = std::get_if<std::int64_t>(&value_)) return static_cast<double>(*i);
  if (auto* d = std::get_if<double>(&value_)) return *d;
  return LeadingDecimal(std::get<std::string>(value_)).value_or(0.0);
}

std::string ConfigValue::AsString() const {
  if (auto* s = std::get_if<std::string>(&value_)) return *s;
  // 64 bytes are ample: a 64-bit integer needs at most 20 characters and the shortest form of a
  // double about 24, so the result code needs no check. A double 1.0 comes out as "1".
  char buf[64];
  auto res = std::holds_alternative<std::int64_t>(value_)
                 ? std::to_chars(buf, buf + sizeof buf, std::get<std::int64_t>(value_))
                 : std::to_chars(buf, buf + sizeof buf, std::get<double>(value_));
  return std::string(buf, res.ptr);
}

std::optional<double> LeadingDecimal(std::string_view text) {
  std::size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return std::nullopt;
  text.remove_prefix(start);
  // Only plain decimals: from_chars would also take "inf" and "nan".
  std::size_t digits = text.front() == '-' ? 1 : 0;
  // The length test comes first because the text may be just "-". Requiring a digit here also
  // means that ".5" and "+5" count as no number.
  if (digits >= text.size() || text[digits] < '0' || text[digits] > '9') return std::nullopt;
  double v = 0;
  // The fixed format takes no exponent, so "1e3" reads as 1. Parsing stops at the first character
  // that does not fit, and the rest is ignored.
  auto res = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::fixed);
  if (res.ec != std::errc() || !std::isfinite(v)) return std::nullopt;
  return v;
}

base::Result<ConfigValues> ParseConfigDocument(std::string_view text) {
  // The parser's message gives the position of a fault, for the operator's log.
  auto parsed = ParseJsonExact(text);
  // Handled before the general fault because only this one carries a key to name.
  if (parsed.fault == ParsedJson::Fault::IntegerOutOfRange) {
    return base::Fail(base::kInvalidArgument, "key \"" + parsed.key + "\" is out of range: " + parsed.message);
  }
  if (!parsed.Ok()) return base::Fail(base::kInvalidArgument, parsed.message);
  json doc = std::move(parsed.value);
  if (!doc.is_object()) return base::Fail(base::kInvalidArgument, "the document is not a JSON object of keys");
  ConfigValues values;
  for (const auto& [key, member] : doc.items()) {
    // Booleans, null, arrays and nested objects give no value and fail the whole document.
    auto value = FromJson(member);
    if (!value) {
      return base::Fail(base::kInvalidArgument, "key \"" + key + "\" is a " + member.type_name() +
                                                    "; values must be integers, numbers or strings");
    }
    values.emplace(key, std::move(*value));
  }
  return values;
}

json EntriesToJson(const ConfigValues& values) {
  // Starts as an explicit object: a default json is null, so an empty map would be written as null
  // and EntriesFromJson would refuse it.
  json entries = json::object();
  for (const auto& [key, value] : values) {
    entries[key] = {{"type", ValueTypeName(value.Type())}, {"value", ToJson(value)}};
  }
  return entries;
}

std::optional<ConfigValues> EntriesFromJson(const json& entries) {
  if (!entries.is_object()) return std::nullopt;
  ConfigValues out;
  for (const auto& [key, entry] : entries.items()) {
    // The order matters: operator[] on a const json needs an existing key, so both contains()
    // tests must come before it.
    if (!entry.is_object() || !entry.contains("type") || !entry.contains("value") || !entry["type"].is_string()) {
      return std::nullopt;
    }
    auto type = ValueTypeFromName(entry["type"].get<std::string>());
    auto value = FromJson(entry["value"]);
    if (!type || !value) return std::nullopt;
    // A double that happens to be whole travels as a JSON integer; the type decides.
    switch (*type) {
      case ValueType::Integer:
        if (value->Type() != ValueType::Integer) return std::nullopt;
        break;
      case ValueType::Double:
        // A number of either kind is accepted and stored as a double, so type "double" with value
        // 5 gives 5.0, not the integer 5.
        if (value->Type() == ValueType::String) return std::nullopt;
        *value = ConfigValue::Double(value->AsDouble());
        break;
      case ValueType::String:
        if (value->Type() != ValueType::String) return std::nullopt;
        break;
    }
    out.emplace(key, std::move(*value));
  }
  return out;
}

std::string EncodeFetchBody(const ConfigValues& values, const std::string& etag) {
  return json{{"etag", etag}, {"entries", EntriesToJson(values)}}.dump(-1, ' ', false,
                                                                       json::error_handler_t::replace);
}

std::optional<FetchBody> DecodeFetchBody(std::string_view body) {
  auto doc = ParseJson(body);
  if (!doc || !doc->is_object() || !doc->contains("entries")) return std::nullopt;
  auto values = EntriesFromJson((*doc)["entries"]);
  if (!values) return std::nullopt;
  FetchBody out{std::move(*values), ""};
  // The ETag is optional. Without it the text stays empty, and the client then sends no
  // If-None-Match.
  if (doc->contains("etag") && (*doc)["etag"].is_string()) out.etag = (*doc)["etag"].get<std::string>();
  return out;
}

std::string EncodeThrottledBody(std::int64_t throttledUntilUnixMs) {
  return json{{"error", "throttled"}, {"throttledUntil", throttledUntilUnixMs}}.dump();
}

std::optional<std::int64_t> DecodeThrottledBody(std::string_view body) {
  auto doc = ParseJson(body);
  if (!doc || !doc->is_object() || !doc->contains("throttledUntil")) return std::nullopt;
  const json& until = (*doc)["throttledUntil"];
  // True for signed and unsigned integers alike. A fraction or a string gives none, and the client
  // falls back to its default hold-back time.
  if (!until.is_number_integer()) return std::nullopt;
  return until.get<std::int64_t>();
}

}  // namespace net::remote_config
