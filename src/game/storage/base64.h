// Base64 in the standard alphabet with "=" padding, for the save file's text.
// Pure functions; any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quibbo {

std::string Base64Encode(std::string_view bytes);
// White space around the text is ignored; anything else that is not canonical
// Base64 (a bad character, a length not a multiple of 4, misplaced "=") gives none.
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace quibbo
