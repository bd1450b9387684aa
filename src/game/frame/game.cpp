#include "game/frame/game.h"

#include <array>
#include <optional>

namespace quibbo {

const std::string_view Game::allLettersHira =
    "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわをんがぎぐげござ"
    "じずぜぞだぢづでどばびぶべぼぱぴぷぺぽーぁぃぅぇぉっゃゅょ";
const std::string_view Game::allLettersKata =
    "アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワヲンガギグゲゴザ"
    "ジズゼゾダヂヅデドバビブベボパピプペポーァィゥェォッャュョ";

namespace {

constexpr std::size_t kKanaCount = 81;

// Every character of both sets is a 3-byte UTF-8 sequence, so character n starts at byte 3n.
constexpr std::size_t kKanaBytes = 3;

// One UTF-8 character of `text` at `pos`: its byte length when it is a complete,
// well-formed sequence, else 1 (a stray byte is treated as a character of its own).
std::size_t CharLength(std::string_view text, std::size_t pos) {
  auto lead = static_cast<unsigned char>(text[pos]);
  if (lead < 0xC2 || lead > 0xF4) return 1;  // ASCII, a continuation byte or no valid lead
  std::size_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  if (pos + length > text.size()) return 1;
  for (std::size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(text[pos + i]) & 0xC0) != 0x80) return 1;
  }
  return length;
}

std::optional<std::size_t> IndexIn(std::string_view set, std::string_view character) {
  if (character.size() != kKanaBytes) return std::nullopt;
  for (std::size_t i = 0; i < kKanaCount; ++i) {
    if (set.substr(i * kKanaBytes, kKanaBytes) == character) return i;
  }
  return std::nullopt;
}

// Calls `visit` with each character of `text` in order.
template <class Visit>
void ForEachChar(std::string_view text, Visit visit) {
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t length = CharLength(text, pos);
    visit(text.substr(pos, length));
    pos += length;
  }
}

}  // namespace

std::string Game::GetHiraganaString(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  ForEachChar(text, [&](std::string_view character) {
    auto index = IndexIn(allLettersKata, character);
    out += index ? allLettersHira.substr(*index * kKanaBytes, kKanaBytes) : character;
  });
  return out;
}

std::string Game::GetLimitedLettersString(std::string_view text) {
  std::string out;
  ForEachChar(text, [&](std::string_view character) {
    if (IndexIn(allLettersHira, character) || IndexIn(allLettersKata, character)) out += character;
  });
  return out;
}

}  // namespace quibbo
