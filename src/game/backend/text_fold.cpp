/*
 * Walks the text one code point at a time: Decode reads it, LowerOf maps it by range, and Encode
 * writes it only if it changed. Invalid bytes bypass the mapping.
 */
#include "game/backend/text_fold.h"

#include <cstdint>

namespace quibbo {

namespace {

char32_t LowerOf(char32_t c) {
  // In Latin-1 the capitals lie 0x20 below their small letters; 0xD7 is the multiplication sign
  // and would otherwise become the division sign 0xF7.
  if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
  // 0x130 and 0x138 are even but have no small partner one above, so without the exclusion they
  // would turn into 0x131 and 0x139.
  if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149 && c != 0x17F) {
    // Latin Extended-A pairs: even upper, odd lower, except the stretch 0x139..0x148
    // and 0x179..0x17E, where odd is upper.
    bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    // For example, 0x100 becomes 0x101 and 0x139 becomes 0x13A, while 0x101 stays.
    bool upper = oddUpper ? (c % 2 == 1) : (c % 2 == 0);
    // This capital's partner lies in Latin-1, so it must be caught before the step of one.
    if (c == 0x178) return 0xFF;
    return upper ? c + 1 : c;
  }
  // 0x3A2 is a gap among the Greek capitals; shifting it would produce the final sigma 0x3C2.
  if ((c >= 0x391 && c <= 0x3A9 && c != 0x3A2) || (c >= 0x410 && c <= 0x42F)) return c + 0x20;
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;
  if (c >= 0xFF21 && c <= 0xFF3A) return c + 0x20;  // full-width Latin
  return c;
}

// The code point starting at text[i] and its length in bytes; length 0 for an invalid sequence.
std::pair<char32_t, std::size_t> Decode(std::string_view text, std::size_t i) {
  auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
  std::uint8_t b = byte(i);
  std::size_t length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
  if (length == 0 || i + length > text.size()) return {0, 0};
  // The shift leaves the lead byte's payload bits: length 3 gives the mask 0x0F.
  char32_t c = length == 1 ? b : b & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return {0, 0};
    c = (c << 6) | (byte(i + k) & 0x3F);
  }
  return {c, length};
}

void Encode(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::string ToLowerInvariant(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    auto [c, length] = Decode(text, i);
    if (length == 0) {
      // Copies one byte and resumes at the next, so a valid character after a broken sequence is
      // still folded.
      out += text[i++];
      continue;
    }
    char32_t lower = LowerOf(c);
    if (lower == c) {
      out.append(text.substr(i, length));  // unchanged bytes, also for overlong forms
    } else {
      Encode(lower, out);
    }
    i += length;
  }
  return out;
}

}  // namespace quibbo
