/*
 * Checks the shared match rules and enum numbers, then the two kana tables and the text functions
 * that convert and filter by them. The table test comes with fixed sizes and a common position for
 * each syllable, and the case table then tries mixed, foreign and malformed text.
 */
#include "game/frame/game.h"

#include <gtest/gtest.h>

#include <string>

#include "game/frame/finish.h"

namespace quibbo {
namespace {

TEST(Game, RulesAndSharedEnumValues) {
  EXPECT_EQ(Game::finalRound, 8);
  EXPECT_EQ(Game::minPlayersToStart, 3);
  EXPECT_EQ(Game::mode, Game::Mode::None);
  // The numbers are pinned one by one, so an enumerator inserted in the middle fails here.
  EXPECT_EQ(static_cast<int>(Game::Mode::Online), 1);
  EXPECT_EQ(static_cast<int>(Game::Mode::Inspect), 2);
  EXPECT_EQ(static_cast<int>(Game::Mode::FreeDraw), 3);
  EXPECT_EQ(static_cast<int>(Game::Mode::FreeQuiz), 4);
  EXPECT_EQ(static_cast<int>(Finish::Null), 0);
  EXPECT_EQ(static_cast<int>(Finish::Wrong), 1);
  EXPECT_EQ(static_cast<int>(Finish::Right), 2);
  EXPECT_EQ(static_cast<int>(Finish::Finish), 3);
  EXPECT_EQ(static_cast<int>(Finish::Entry), 4);
}

TEST(Game, KanaSetsAlignSyllableBySyllable) {
  // 81 characters of three UTF-8 bytes make 243 bytes, and character 71 starts at byte 213. The
  // long-vowel mark there is the same in both tables, so conversion leaves it unchanged.
  ASSERT_EQ(Game::allLettersHira.size(), 81u * 3);
  ASSERT_EQ(Game::allLettersKata.size(), 81u * 3);
  EXPECT_EQ(Game::allLettersHira.substr(71 * 3, 3), "ー");
  EXPECT_EQ(Game::allLettersKata.substr(71 * 3, 3), "ー");
  // Converting the whole katakana set gives the whole hiragana set.
  EXPECT_EQ(Game::GetHiraganaString(Game::allLettersKata), Game::allLettersHira);
  EXPECT_EQ(Game::GetLimitedLettersString(Game::allLettersHira), Game::allLettersHira);
}

TEST(Game, KanaOperations) {
  struct Case {
    std::string text;
    std::string hiragana;
    std::string limited;
  };
  // Limiting keeps characters of either table and drops the rest, so ネコ猫 2 loses the kanji, the
  // space and the digit. In the row with a cut-off \xE3\x83, taking three bytes blindly would
  // swallow the first byte of ネ and lose that kana.
  const Case cases[] = {
      {"ネコ", "ねこ", "ネコ"},
      {"ラーメン", "らーめん", "ラーメン"},
      {"ネコ猫 2", "ねこ猫 2", "ネコ"},
      {"abc XYZ 123", "abc XYZ 123", ""},
      {"ぱンダ", "ぱんだ", "ぱンダ"},
      {"ヴァイオリン", "ヴぁいおりん", "ァイオリン"},  // ヴ is in neither set
      {"ｶﾀｶﾅ", "ｶﾀｶﾅ", ""},                            // half-width forms are other characters
      {"キャッチ", "きゃっち", "キャッチ"},
      {"", "", ""},
      // Bytes that are not UTF-8 pass through the conversion and never join a kana.
      {std::string("\xE3\x83") + "ネ", std::string("\xE3\x83") + "ね", "ネ"},
      {std::string("\xFF") + "コ\x80", std::string("\xFF") + "こ\x80", "コ"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Game::GetHiraganaString(c.text), c.hiragana) << c.text;
    EXPECT_EQ(Game::GetLimitedLettersString(c.text), c.limited) << c.text;
  }
}

}  // namespace
}  // namespace quibbo
