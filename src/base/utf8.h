// Strict UTF-8 validation for text that crosses a boundary (wire strings, keys,
// player names). Pure; any thread.
#pragma once

#include <string_view>

namespace base {

// True when `s` is well-formed UTF-8: no overlong forms, no surrogates, nothing
// above U+10FFFF, no sequence cut short.
bool IsValidUtf8(std::string_view s);

}  // namespace base
