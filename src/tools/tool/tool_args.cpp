/*
 * Converts argument text with std::from_chars, which ignores the locale and refuses leading spaces
 * and a plus sign. ParseWhole does the conversion for each type, the public functions add their
 * range checks, and failures end in Reject, which throws.
 */
#include "tools/tool/tool_args.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "tools/tool/tool_command.h"

namespace quibbo {

namespace {

// Succeeds only if the number uses up the whole text: "12x" stops before the end and fails.
template <class T>
bool ParseWhole(const std::string& text, T& value) {
  const char* end = text.data() + text.size();
  auto result = std::from_chars(text.data(), end, value);
  return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

[[noreturn]] void Reject(const std::string& what, const std::string& text, const char* expected) {
  throw UsageError(what + " must be " + expected + ", got \"" + text + "\"");
}

}  // namespace

std::int32_t ParseWord32(const std::string& text, const std::string& what) {
  std::int64_t value = 0;
  // Parsing in 64 bits leaves room for both spellings; the cast below then maps 4294967295 to -1
  // and keeps -1 as -1.
  if (!ParseWhole(text, value) || value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::uint32_t>::max()) {
    Reject(what, text, "a 32-bit integer (-2147483648..4294967295)");
  }
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

std::int32_t ParseInt32(const std::string& text, const std::string& what) {
  std::int32_t value = 0;
  if (!ParseWhole(text, value)) Reject(what, text, "a signed 32-bit integer");
  return value;
}

std::uint8_t ParseRoll(const std::string& text, const std::string& what) {
  unsigned value = 0;
  if (!ParseWhole(text, value) || value > 255) Reject(what, text, "an integer 0..255");
  return static_cast<std::uint8_t>(value);
}

float ParseFloat(const std::string& text, const std::string& what) {
  float value = 0;
  // from_chars also accepts "inf" and "nan", hence the extra check.
  if (!ParseWhole(text, value) || !std::isfinite(value)) Reject(what, text, "a finite number");
  return value;
}

}  // namespace quibbo
