// Strict parsing of quibbo-tool's numeric arguments; a bad one throws UsageError
// naming the argument. Single-threaded program.
#pragma once

#include <cstdint>
#include <string>

namespace quibbo {

// A signed 32-bit integer, or the unsigned spelling of the same 32 bits (0..4294967295).
std::int32_t ParseWord32(const std::string& text, const std::string& what);
// A signed 32-bit integer.
std::int32_t ParseInt32(const std::string& text, const std::string& what);
// 0..255.
std::uint8_t ParseRoll(const std::string& text, const std::string& what);
// A finite float in the usual decimal or exponent spelling.
float ParseFloat(const std::string& text, const std::string& what);

}  // namespace quibbo
