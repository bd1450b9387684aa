// Lower-casing that does not depend on the device's language, for search texts:
// ASCII, Latin-1, Latin Extended-A, Greek, Cyrillic and full-width Latin letters;
// every other character (kana, kanji, digits, marks) is kept. UTF-8 in and out;
// bytes that are not valid UTF-8 are kept as they are. Pure; any thread.
#pragma once

#include <string>
#include <string_view>

namespace quibbo {

std::string ToLowerInvariant(std::string_view text);

}  // namespace quibbo
