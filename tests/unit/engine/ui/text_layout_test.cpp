#include "engine/ui/text_layout.h"

#include <gtest/gtest.h>

#include "engine/ui/font_library.h"

namespace engine {
namespace {

// Every character is 10 pixels wide, whatever its byte length.
float Chars(std::string_view s) {
  float n = 0;
  // UTF-8 continuation bytes have the top bits 10 and are skipped, so the six bytes of "ねこ" count
  // as two characters, 20 pixels.
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n * 10;
}

TEST(BreakLines, FitsTheWidthAtTheRightPlaces) {
  struct Case {
    const char* text;
    float width;
    std::vector<std::string> lines;
  };
  for (const Case& k : std::vector<Case>{
           {"hello world", 100, {"hello", "world"}},
           {"hello world", 200, {"hello world"}},
           {"ねこがすきです", 40, {"ねこがす", "きです"}},
           {"すきです。ね", 40, {"すきで", "す。ね"}},  // 。 never starts a line
           {"いっしょ", 20, {"いっ", "しょ"}},          // nor does a small kana
           {"abcdefghijkl", 50, {"abcde", "fghij", "kl"}},
           {"一行目\n二行目", 300, {"一行目", "二行目"}},
           {"", 100, {""}},
       }) {
    EXPECT_EQ(BreakLines(k.text, k.width, Chars), k.lines) << k.text << " in " << k.width;
  }
}

TEST(FontLibrary, FindsTheRoundedJapaneseFont) {
  std::string file = FontLibrary::FindFontFile();
  ASSERT_FALSE(file.empty());
  EXPECT_NE(file.find("MTLmr3m"), std::string::npos) << file;
  FontLibrary fonts;
  EXPECT_GT(fonts.Measure("おえかきクイズ", 32), fonts.Measure("おえかき", 32));
}

// Latin text is set in a proportional face: an "i" is narrower than an "m",
// which the Japanese font's fixed-width letters are not.
TEST(FontLibrary, SetsAsciiTextInTheProportionalLatinFace) {
  std::string file = FontLibrary::FindLatinFontFile();
  ASSERT_FALSE(file.empty()) << "fonts-comfortaa";
  EXPECT_NE(file.find("Comfortaa-Bold"), std::string::npos) << file;
  EXPECT_EQ(FontLibrary::FaceFor("Quibbo OK"), FontLibrary::Face::Latin);
  EXPECT_EQ(FontLibrary::FaceFor("3人がアクティブ"), FontLibrary::Face::Japanese);
  FontLibrary fonts;
  EXPECT_LT(fonts.Measure("iiii", 64), fonts.Measure("mmmm", 64) * 0.6f);
  EXPECT_NEAR(fonts.Measure("iiii", 64, FontLibrary::Face::Japanese),
              fonts.Measure("mmmm", 64, FontLibrary::Face::Japanese), 2.0f);
}

// The rounded font has no heart; the line takes it from IPA Gothic, and a
// line that mixes both fonts draws as one piece as wide as its parts.
TEST(FontLibrary, CharactersTheRoundedFontLacksComeFromTheFallback) {
  FontLibrary fonts;
  ASSERT_NE(fonts.Font(40), nullptr);
  ASSERT_NE(fonts.FallbackFont(40), nullptr) << "fonts-ipafont-gothic is installed by setup";
  EXPECT_FALSE(TTF_GlyphIsProvided32(fonts.Font(40), 0x2665));
  int heart = 0, h = 0;
  TTF_SizeUTF8(fonts.FallbackFont(40), "♥", &heart, &h);
  EXPECT_EQ(fonts.Measure("♥", 40), static_cast<float>(heart));
  EXPECT_EQ(fonts.Measure("いいね♥", 40), fonts.Measure("いいね", 40) + static_cast<float>(heart));

  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 400, 100, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  ASSERT_NE(renderer, nullptr) << SDL_GetError();
  {
    FontLibrary::Line line = fonts.Render(renderer, "いいね♥", 40);
    EXPECT_NE(line.texture, nullptr);
    EXPECT_EQ(line.width, static_cast<int>(fonts.Measure("いいね♥", 40)));
  }
  fonts.Sweep();
  fonts.Sweep();
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
}

}  // namespace
}  // namespace engine
