/*
 * Checks the remote-config.json in the source tree against the values and word rules the game
 * relies on. The fixture reads and parses the file anew for each test, and both tests assert that
 * parsing succeeded before they touch the result. One test pins the exact set of keys, so adding a
 * key or changing a pinned value means editing the table here too; the other goes through the
 * comma-separated word lists.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "game/config/fb_remote_config.h"
#include "game/frame/game.h"
#include "net/remote_config/config_value.h"

namespace quibbo {
namespace {

using net::remote_config::ValueType;

// A file that cannot be opened yields an empty string here rather than an error, so the failure
// has to show up in the parse result.
std::string ShippedFile() {
  std::ifstream in(std::string(QUIBBO_SOURCE_DIR) + "/assets/remote-config.json", std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

struct ShippedConfig : ::testing::Test {
  base::Result<net::remote_config::ConfigValues> parsed = net::remote_config::ParseConfigDocument(ShippedFile());
  // Needs a successful parse. The lookup with at() throws when the key is missing.
  std::vector<std::string> List(const char* key) { return FbRemoteConfig::Csv2Array(parsed->at(key).AsString()); }
};

TEST_F(ShippedConfig, HoldsEveryKeyWithItsTypeAndValue) {
  ASSERT_TRUE(parsed.Ok()) << parsed.Message();
  struct Key {
    const char* name;
    ValueType type;
    const char* value;  // as text; null for the lists
  };
  // Version must equal the build's QUIBBO_VERSION, so the two have to change together. Numbers are
  // compared as text, so 0.3 must also print as "0.3".
  const Key keys[] = {
      {"Version", ValueType::String, QUIBBO_VERSION}, {"WhatsNewJp", ValueType::String, "-"},
      {"WhatsNewEn", ValueType::String, "-"},         {"TimeLimit", ValueType::Integer, "60"},
      {"TimeLimitAlone", ValueType::Integer, "60"},   {"TimeLimitSolo", ValueType::Integer, "120"},
      {"RateAdjective", ValueType::Double, "0.3"},    {"ThemeTheme", ValueType::Double, "0.3"},
      {"PunTimeout", ValueType::Integer, "20"},       {"HotDelta", ValueType::Integer, "10"},
      {"MaxTurn", ValueType::Integer, "10"},          {"Fetcher", ValueType::Integer, "20"},
      {"ThemeList", ValueType::String, nullptr},      {"ThemeListEn", ValueType::String, nullptr},
      {"AdjectiveList", ValueType::String, nullptr},  {"AdjectiveListEn", ValueType::String, nullptr},
  };
  for (const auto& key : keys) {
    SCOPED_TRACE(key.name);
    ASSERT_EQ(parsed->count(key.name), 1u);
    EXPECT_EQ(parsed->at(key.name).Type(), key.type);
    if (key.value) {
      EXPECT_EQ(parsed->at(key.name).AsString(), key.value);
    }
  }
  // Every name above was found once, so an equal size proves that the file holds no further keys.
  EXPECT_EQ(parsed->size(), std::size(keys));
}

TEST_F(ShippedConfig, ListsAreLongUniqueAndWrittenInTheirScript) {
  ASSERT_TRUE(parsed.Ok()) << parsed.Message();
  struct ListRule {
    const char* key;
    std::size_t atLeast;
    bool kana;
  };
  const ListRule rules[] = {
      {"ThemeList", 150, true},
      {"AdjectiveList", 40, true},
      {"ThemeListEn", 150, false},
      {"AdjectiveListEn", 40, false},
  };
  for (const auto& rule : rules) {
    SCOPED_TRACE(rule.key);
    auto words = List(rule.key);
    EXPECT_GE(words.size(), rule.atLeast);
    std::set<std::string> seen;
    for (const auto& word : words) {
      // Csv2Array keeps an empty piece between two commas, so a doubled comma in the file fails
      // here.
      EXPECT_FALSE(word.empty());
      // Katakana and hiragana spellings of one word are the same answer.
      EXPECT_TRUE(seen.insert(Game::GetHiraganaString(word)).second) << "duplicate: " << word;
      if (rule.kana) {
        // The filter returns a word unchanged only if it drops or alters nothing, so equality
        // means the whole word is made of letters the game accepts.
        EXPECT_EQ(Game::GetLimitedLettersString(word), word) << "not only the game's kana: " << word;
      } else {
        // Csv2Array has already removed ASCII spaces, so an entry "big cat" arrives as "bigcat"
        // and passes.
        EXPECT_TRUE(std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; })) << word;
      }
    }
  }
}

}  // namespace
}  // namespace quibbo
