/*
 * Checks the remote-config.json in the source tree, with its own UTF-8 decoding for the word
 * lists. The fixture parses the file for each test, and a test first asserts that the error text
 * is empty. Words are then cut out by Csv2Array, turned into code points, and checked for allowed
 * letters and for duplicates that differ only in katakana or hiragana.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "game/storage/fb_remote_config.h"
#include "net/remote_config/config_value.h"

namespace quibbo {
namespace {

using net::remote_config::ValueType;

// An unreadable file gives an empty string, which is left for the parse result to report.
std::string ShippedFile() {
  std::ifstream in(std::string(QUIBBO_SOURCE_DIR) + "/assets/remote-config.json", std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// UTF-8 decoding of text known to be valid (the JSON parser checked it).
std::vector<char32_t> CodePoints(const std::string& s) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    // The byte must be unsigned: where char is signed, bytes from 0x80 up would be negative and
    // would all pass as one-byte characters.
    unsigned char c = s[i];
    int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    // The mask keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three, 0x07
    // for four. For ネ, E3 83 8D, that leaves 3, and the loop below makes 0xC3 and then 0x30CD.
    char32_t cp = len == 1 ? c : c & (0x3F >> (len - 1));
    // There is no check against the end of the string, so text cut off within a character must not
    // be passed in.
    for (int k = 1; k < len; ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
    out.push_back(cp);
    i += len;
  }
  return out;
}

bool IsKana(char32_t cp) {
  // Accepts ぁ to ん, ァ to ン and the long-vowel mark U+30FC. Later katakana such as ヴ, U+30F4, are
  // refused, as are kanji and spaces.
  return (cp >= 0x3041 && cp <= 0x3093) || (cp >= 0x30A1 && cp <= 0x30F3) || cp == 0x30FC;
}

// Katakana read as hiragana, so that ネコ and ねこ count as the same answer.
std::u32string AnswerForm(const std::string& word) {
  std::u32string out;
  // The two kana blocks lie 0x60 apart, so ネ, 0x30CD, becomes ね, 0x306D. The long-vowel mark is
  // outside the range and stays as it is.
  for (char32_t cp : CodePoints(word)) out += (cp >= 0x30A1 && cp <= 0x30F3) ? cp - 0x60 : cp;
  return out;
}

struct ShippedConfig : ::testing::Test {
  net::remote_config::ParseResult parsed = net::remote_config::ParseConfigDocument(ShippedFile());
  std::vector<std::string> List(const char* key) {
    // The lookup throws if the key is missing, so call this only after a successful parse.
    return FbRemoteConfig::Csv2Array(parsed.values.at(key).AsString());
  }
};

TEST_F(ShippedConfig, HoldsEveryKeyWithItsTypeAndValue) {
  ASSERT_EQ(parsed.error, "");
  struct Key {
    const char* name;
    ValueType type;
    const char* value;  // as text; null for the lists
  };
  // The Version entry follows the build's QUIBBO_VERSION, and numbers are compared in their text
  // form.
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
    ASSERT_EQ(parsed.values.count(key.name), 1u);
    EXPECT_EQ(parsed.values.at(key.name).Type(), key.type);
    if (key.value) {
      EXPECT_EQ(parsed.values.at(key.name).AsString(), key.value);
    }
  }
  // With each listed name present, equal sizes rule out extra keys; a new key in the file needs a
  // row above.
  EXPECT_EQ(parsed.values.size(), std::size(keys));
}

TEST_F(ShippedConfig, ListsAreLongUniqueAndWrittenInTheirScript) {
  ASSERT_EQ(parsed.error, "");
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
    std::set<std::u32string> seen;
    for (const auto& word : words) {
      EXPECT_FALSE(word.empty());
      // The set stores the hiragana form, so the second spelling of a word fails to insert and is
      // reported in its original form.
      EXPECT_TRUE(seen.insert(AnswerForm(word)).second) << "duplicate: " << word;
      for (char32_t cp : CodePoints(word)) {
        bool ok = rule.kana ? IsKana(cp) : (cp >= 'a' && cp <= 'z');
        // Prints the code point in hex, since a stray character may look just like an allowed one.
        EXPECT_TRUE(ok) << "word " << word << " has U+" << std::hex << static_cast<unsigned>(cp);
      }
    }
  }
}

}  // namespace
}  // namespace quibbo
