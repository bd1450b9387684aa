/*
 * Checks the JSON form of insertion-ordered maps and of lists. A map becomes two parallel arrays,
 * "keys" and "values", which are paired again by position; a list goes under "target". FromJson
 * gives an empty optional for a wrong shape, so its result is checked before ToDictionary is used.
 */
#include "game/storage/serialization.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quibbo {
namespace {

using MapForm = Serialization<std::string, std::string>;
using Map = InsertionMap<std::string, std::string>;

// Entries go in through Set, so a repeated key follows the map's own rule for duplicates.
Map MapOf(std::vector<std::pair<std::string, std::string>> pairs) {
  Map map;
  for (auto& [k, v] : pairs) map.Set(k, v);
  return map;
}

TEST(Serialization, MapFormWritesKeysThenValuesInMapOrder) {
  // Japanese text stays as plain UTF-8, while the quote, backslash, newline and byte 1 are
  // escaped.
  MapForm form(MapOf({{"turns", "3"}, {"name", "ねこ"}, {"q", "a\"b\\c\n\x01"}}));
  EXPECT_EQ(form.ToJson(),
            "{\"keys\":[\"turns\",\"name\",\"q\"],\"values\":[\"3\",\"ねこ\",\"a\\\"b\\\\c\\n\\u0001\"]}");
  EXPECT_EQ(form.keys, (std::vector<std::string>{"turns", "name", "q"}));
  EXPECT_EQ(MapForm(Map{}).ToJson(), "{\"keys\":[],\"values\":[]}");
  // A value that is not UTF-8 is written, not refused.
  EXPECT_FALSE(MapForm(MapOf({{"k", "\xFF"}})).ToJson().empty());
}

TEST(Serialization, MapFormRebuildsPairsUpToTheShorterList) {
  struct Case {
    const char* json;
    Map expected;
  };
  // Three keys with two values give two pairs. A repeated "a" keeps its first place but takes the
  // last value, 3. A missing array counts as empty, and unknown fields are ignored.
  const Case cases[] = {
      {R"({"keys":["a","b","c"],"values":["1","2"]})", MapOf({{"a", "1"}, {"b", "2"}})},
      {R"({"keys":["a"],"values":["1","2","3"]})", MapOf({{"a", "1"}})},
      {R"({"keys":["b","a"],"values":["2","1"]})", MapOf({{"b", "2"}, {"a", "1"}})},
      {R"({"keys":["a","b","a"],"values":["1","2","3"]})", MapOf({{"a", "3"}, {"b", "2"}})},
      {R"({"values":["1"]})", Map{}},
      {R"({})", Map{}},
      {R"({"keys":["名前"],"values":["ねこ"],"extra":5})", MapOf({{"名前", "ねこ"}})},
  };
  for (const auto& c : cases) {
    auto form = MapForm::FromJson(c.json);
    ASSERT_TRUE(form.has_value()) << c.json;
    EXPECT_EQ(form->ToDictionary(), c.expected) << c.json;
  }
}

TEST(Serialization, MapFormRefusesOtherShapes) {
  // Missing arrays pass, but wrong element types, null, cut-off text and anything after the
  // closing brace do not.
  for (const char* bad :
       {"", "[]", "\"text\"", "{\"keys\":\"a\",\"values\":[]}", "{\"keys\":[1],\"values\":[\"1\"]}",
        "{\"keys\":[\"a\"],\"values\":[null]}", "{\"keys\":[\"a\"]", "{\"keys\":[\"a\"]}x"}) {
    EXPECT_FALSE(MapForm::FromJson(bad).has_value()) << bad;
  }
}

TEST(Serialization, ListFormRoundTrips) {
  Serialization<int> ints(std::vector<int>{1, -2, 3});
  EXPECT_EQ(ints.ToJson(), "{\"target\":[1,-2,3]}");
  EXPECT_EQ(Serialization<int>::FromJson(ints.ToJson())->ToList(), (std::vector<int>{1, -2, 3}));
  Serialization<std::string> words(std::vector<std::string>{"ねこ", ""});
  EXPECT_EQ(Serialization<std::string>::FromJson(words.ToJson())->ToList(), words.target);
  EXPECT_TRUE(Serialization<int>::FromJson("{}")->ToList().empty());
  EXPECT_FALSE(Serialization<int>::FromJson("{\"target\":[\"x\"]}").has_value());
}

}  // namespace
}  // namespace quibbo
