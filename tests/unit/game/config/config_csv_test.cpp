/*
 * Pins how Csv2Array cuts a comma-separated text into pieces.
 */
#include <gtest/gtest.h>

#include "game/config/fb_remote_config.h"

namespace quibbo {
namespace {

TEST(Csv2ArrayTest, Cases) {
  struct Case {
    const char* text;
    std::vector<std::string> pieces;
  };
  // Line breaks vanish wherever they stand. One empty piece after the last comma is dropped, so
  // "a,," gives "a" and "", but the result never becomes empty: "" and "," both give one empty
  // piece.
  const Case cases[] = {
      {"ネコ, いぬ,\r\nラーメン,", {"ネコ", "いぬ", "ラーメン"}},
      {"a,,b", {"a", "", "b"}},
      {"", {""}},
      {",", {""}},
      {"a,,", {"a", ""}},
      {"おお　きな,b", {"おお　きな", "b"}},     // the ideographic space stays
      {" big cat ,\tdog", {"bigcat", "\tdog"}},  // only ASCII spaces go
      {"one", {"one"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FbRemoteConfig::Csv2Array(c.text), c.pieces) << "text: [" << c.text << "]";
  }
}

}  // namespace
}  // namespace quibbo
