// Lower-casing of search texts, the same on every device whatever its language.
#include "game/backend/text_fold.h"

#include <gtest/gtest.h>

namespace quibbo {
namespace {

TEST(TextFold, LowersLettersOfEveryCaseAlphabetAndKeepsTheRest) {
  const std::pair<std::string, std::string> cases[] = {
      {"ABC xyz 123", "abc xyz 123"},
      {"ÀÉÖ×Þ", "àéö×þ"},
      {"ĀĹŁŸŹŽ", "āĺłÿźž"},
      {"ΑΩ", "αω"},
      {"ЖЁ", "жё"},
      {"ＡＢＣ", "ａｂｃ"},
      {"ねこネコ猫ー", "ねこネコ猫ー"},
      {std::string("A\xFF\xC3") + "B", std::string("a\xFF\xC3") + "b"},  // broken UTF-8 kept as it is
      {"", ""},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(ToLowerInvariant(text), expected) << text;
}

}  // namespace
}  // namespace quibbo
