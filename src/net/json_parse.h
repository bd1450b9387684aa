// JSON from outside, parsed so that no integer changes silently: a literal
// without fraction or exponent that does not fit a signed 64-bit integer is
// refused (the plain parser would turn it into a double), and the refusal
// names the member it sits in. Pure function; any thread.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace net {

struct ParsedJson {
  enum class Fault { None, Syntax, IntegerOutOfRange };
  nlohmann::json value;  // discarded on a fault
  Fault fault = Fault::None;
  std::string message;  // the parser's text, or which integer was out of range
  std::string key;      // IntegerOutOfRange: the innermost member name around it (empty at the top)

  bool Ok() const { return fault == Fault::None; }
};

ParsedJson ParseJsonExact(std::string_view text);

}  // namespace net
