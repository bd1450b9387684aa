// The exact JSON parser that reads backend bodies and configuration files:
// wherever it accepts a text, the library's own parser reads the same value;
// wherever it refuses one as broken, so does the library's.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "net/json_parse.h"

namespace {

void Require(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto exact = net::ParseJsonExact(text);
  auto plain = nlohmann::json::parse(text, nullptr, false);
  switch (exact.fault) {
    case net::ParsedJson::Fault::None: Require(!plain.is_discarded() && exact.value == plain); break;
    case net::ParsedJson::Fault::Syntax: Require(plain.is_discarded() && !exact.message.empty()); break;
    case net::ParsedJson::Fault::IntegerOutOfRange:
      // Refused at the integer, whatever follows it (the plain parser would take it as a double).
      Require(exact.value.is_discarded() && !exact.message.empty());
      break;
  }
  return 0;
}
