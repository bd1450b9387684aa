// The game's fixed rules and the current game mode, plus the two kana text
// operations that answers and doodle names go through.
// Main thread only (`mode` is an unlocked process-wide field).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quibbo {

class Game {
 public:
  enum class Mode : std::int32_t { None = 0, Online = 1, Inspect = 2, FreeDraw = 3, FreeQuiz = 4 };

  Game() = delete;

  // The last counted round of a match; the room's round counter passes it when the match is over.
  static constexpr int finalRound = 8;
  // Below this many players a finished turn does not advance a round counter still at 0.
  static constexpr int minPlayersToStart = 3;

  // Chosen on the title scene, kept across scene loads.
  static inline Mode mode = Mode::None;

  // 81 characters each; the same index is the same syllable in both sets, and
  // both hold the long-vowel mark at index 71.
  static const std::string_view allLettersHira;
  static const std::string_view allLettersKata;

  // Every katakana of allLettersKata becomes the hiragana at the same index;
  // everything else (including bytes that are not valid UTF-8) is kept as is.
  static std::string GetHiraganaString(std::string_view text);
  // Keeps only the characters found in either kana set, in order; katakana stays katakana.
  static std::string GetLimitedLettersString(std::string_view text);

  // Shares the image file at `imagePath` with the share text and the web site's
  // address; nothing happens when there is no such file (src/game/device/social_share.cpp).
  static void Social(const std::string& imagePath);
};

}  // namespace quibbo
