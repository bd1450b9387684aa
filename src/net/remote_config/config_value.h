// Typed remote configuration values and the JSON shapes they travel in: the
// operator's file (one object of key -> JSON value) and the body of GET /config,
// shared by quibbo-server and the game's client. Pure functions; any thread.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json_fwd.hpp>

#include "base/status.h"

namespace net::remote_config {

// The request header that names the installation to the service's throttling.
inline constexpr const char* kInstallationHeader = "X-Quibbo-Installation";

enum class ValueType { Integer, Double, String };

// "integer", "double" or "string".
const char* ValueTypeName(ValueType type);
std::optional<ValueType> ValueTypeFromName(std::string_view name);

// One value with the three views the game reads it through. A view that does
// not fit the stored type converts: text reads as the decimal number it starts
// with (0 when none), numbers read as their shortest decimal text.
class ConfigValue {
 public:
  ConfigValue() = default;  // a missing key: reads as 0, 0.0 and the empty text
  static ConfigValue Integer(std::int64_t v);
  static ConfigValue Double(double v);
  static ConfigValue Text(std::string v);

  ValueType Type() const;
  std::int64_t AsLong() const;
  double AsDouble() const;
  std::string AsString() const;

  bool operator==(const ConfigValue&) const = default;

 private:
  std::variant<std::string, std::int64_t, double> value_;
};

using ConfigValues = std::map<std::string, ConfigValue>;

// The decimal number a text starts with (leading ASCII spaces skipped), e.g.
// "1.0.0" -> 1.0, "60s" -> 60; none when it starts with no number.
std::optional<double> LeadingDecimal(std::string_view text);

// The operator's file: one JSON object whose members are integers, numbers with
// a fraction or exponent (doubles) or strings. Fails with a reason naming the
// offending key or the parse position; never throws.
base::Result<ConfigValues> ParseConfigDocument(std::string_view text);

// The body of a 200 answer of GET /config:
//   {"etag": "\"...\"", "entries": {"Key": {"type": "integer", "value": 60}, ...}}
std::string EncodeFetchBody(const ConfigValues& values, const std::string& etag);
struct FetchBody {
  ConfigValues values;
  std::string etag;
};
// None when the body is not a well-formed fetch answer.
std::optional<FetchBody> DecodeFetchBody(std::string_view body);

// The body of a 429 answer: {"error": "throttled", "throttledUntil": <unix ms>}.
std::string EncodeThrottledBody(std::int64_t throttledUntilUnixMs);
std::optional<std::int64_t> DecodeThrottledBody(std::string_view body);

// The plain map form used for the client's files on disk: key -> {type, value}.
nlohmann::json EntriesToJson(const ConfigValues& values);
std::optional<ConfigValues> EntriesFromJson(const nlohmann::json& entries);

}  // namespace net::remote_config
