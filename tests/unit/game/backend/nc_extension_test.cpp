// Field access on backend objects: the types the game reads and writes, the
// rate field made on first read, and the search text filter.
#include "game/backend/nc_extension.h"

#include <gtest/gtest.h>

namespace quibbo {
namespace {

using net::backend::BackendObject;
using nlohmann::json;

// Makes an object as if loaded from the server: the field is present but not pending, which lets
// tests tell a read from a write.
BackendObject WithField(const std::string& key, json value) {
  BackendObject o("Doodle", "d1");
  o.ApplyServerFields({{"objectId", "d1"}, {key, std::move(value)}});
  return o;
}

TEST(NCExtension, GetIntTruncatesTo32BitsAndRefusesOtherTypes) {
  struct Case {
    json stored;
    std::optional<std::int32_t> expected;
  };
  // Integers keep their low 32 bits: 2^32 + 1 becomes 1, and 0xFFFFFFFF, with all 32 bits set,
  // becomes -1. The stored type decides, not the value, so 1.0 is refused although it is whole.
  const Case cases[] = {
      {json(7), 7},
      {json((std::int64_t{1} << 32) + 1), 1},
      {json(std::int64_t{0xFFFFFFFF}), -1},
      {json(-5), -5},
      {json(1.0), std::nullopt},
      {json("3"), std::nullopt},
      {json::array({1}), std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NCExtension::GetInt(WithField("plays", c.stored), "plays"), c.expected) << c.stored.dump();
  }
  EXPECT_EQ(NCExtension::GetInt(BackendObject("Doodle", "d1"), "plays"), std::nullopt);
}

TEST(NCExtension, GetFloatCreatesAMissingRateWithOneThousandth) {
  BackendObject o("Doodle", "d1");
  // This read writes: a missing field is added to the object, so GetFloat needs an object it can
  // change, while GetInt also takes a temporary.
  EXPECT_EQ(NCExtension::GetFloat(o, "likeRate"), 0.001f);
  // The field is pending as a double, so the next save writes it.
  json body = o.PendingBody();
  ASSERT_TRUE(body.contains("likeRate")) << body.dump();
  EXPECT_TRUE(body["likeRate"].is_number_float());
  // The pending value is the double 0.001. The float 0.001f widened to double is about
  // 0.00100000005 and would fail here.
  EXPECT_DOUBLE_EQ(body["likeRate"].get<double>(), 0.001);
  EXPECT_EQ(NCExtension::GetFloat(o, "likeRate"), 0.001f) << "read again, not reset";
}

TEST(NCExtension, GetFloatReadsDoublesAndIntegersOnly) {
  struct Case {
    json stored;
    std::optional<float> expected;
  };
  // An integer is accepted and converted, unlike a double in GetInt. A field of the wrong type
  // gives no value and is left as it is; the default of 0.001 is for a missing field.
  const Case cases[] = {
      {json(1), 1.0f},
      {json(0.25), 0.25f},
      {json(0.1), 0.1f},
      {json("0.5"), std::nullopt},
      {json::array(), std::nullopt},
  };
  for (const Case& c : cases) {
    BackendObject o = WithField("bestRate", c.stored);
    EXPECT_EQ(NCExtension::GetFloat(o, "bestRate"), c.expected) << c.stored.dump();
    EXPECT_FALSE(o.HasPendingChanges()) << "a present field is never replaced: " << c.stored.dump();
  }
}

TEST(NCExtension, SettersKeepTheBackendTypes) {
  BackendObject o("Artist", "a1");
  NCExtension::SetInt(o, "ban", 3);
  NCExtension::SetFloat(o, "reportedRate", 0.5f);
  NCExtension::SetFloat(o, "likeRate", 0.0f);
  NCExtension::SetString(o, "nickName", "ねこ");
  NCExtension::SetIntArray(o, "dataList", {-1, 2});
  json body = o.PendingBody();
  EXPECT_TRUE(body["ban"].is_number_integer());
  EXPECT_TRUE(body["reportedRate"].is_number_float());
  // Zero is the value where an integer could slip in unnoticed, because json compares 0 and 0.0 as
  // equal; hence the check on the type.
  EXPECT_TRUE(body["likeRate"].is_number_float()) << "zero stays a double: " << body.dump();
  EXPECT_EQ(body["nickName"], "ねこ");
  EXPECT_EQ(body["dataList"], json::array({-1, 2}));
}

TEST(NCExtension, CountersAndListsChangeOnlyThroughOperations) {
  BackendObject o("Artist", "a1");
  o.ApplyServerFields({{"objectId", "a1"}, {"likeList", json::array({"0"})}, {"plays", 4}});
  // Increments on one field merge into a single operation: 1 and 2 are sent as amount 3. The
  // server adds that to the count it holds, where a plain 7 would overwrite what other devices
  // have added meanwhile.
  NCExtension::IncInt(o, "plays", 1);
  NCExtension::IncInt(o, "plays", 2);
  NCExtension::IncFloat(o, "score", 0.5f);
  NCExtension::AddStrings(o, "likeList", "d9");
  NCExtension::AddStrings(o, "likeList", "d9");
  json body = o.PendingBody();
  EXPECT_EQ(body["plays"], json({{"__op", "Increment"}, {"amount", 3}})) << body.dump();
  EXPECT_EQ(body["score"], json({{"__op", "Increment"}, {"amount", 0.5}})) << body.dump();
  EXPECT_EQ(body["likeList"], json({{"__op", "AddUnique"}, {"objects", {"d9"}}})) << body.dump();
  // The stored 4 plus the pending 3.
  EXPECT_EQ(NCExtension::GetInt(o, "plays"), 7) << "reads see the pending increments";
  EXPECT_EQ(NCExtension::GetStrings(o, "likeList"), (std::vector<std::string>{"0", "d9"}));

  // Removing an entry whose add is still pending must also take it out of what reads return.
  NCExtension::RemoveStrings(o, "likeList", "d9");
  EXPECT_EQ(NCExtension::GetStrings(o, "likeList"), std::vector<std::string>{"0"});
}

// A lone string is not wrapped into a list. It gives the same one-entry list "0" as a missing
// field, which is also what NCArtist::Create writes for a new artist's lists.
TEST(NCExtension, GetStringsOfANonListIsTheListZero) {
  EXPECT_EQ(NCExtension::GetStrings(WithField("playList", "d1"), "playList"), std::vector<std::string>{"0"});
  EXPECT_EQ(NCExtension::GetStrings(BackendObject("Artist", "a1"), "playList"), std::vector<std::string>{"0"});
  EXPECT_EQ(NCExtension::GetStrings(WithField("playList", json::array({"0", "x"})), "playList"),
            (std::vector<std::string>{"0", "x"}));
}

TEST(NCExtension, GetIntArray) {
  using Words = std::optional<std::vector<std::int32_t>>;
  struct Case {
    std::optional<json> stored;  // none: no field
    Words expected;
  };
  // An empty array is a valid, empty result, while a missing field, null or a number gives none.
  // One element that is not an integer rejects the whole array, so a caller does not get a
  // shortened list.
  const Case cases[] = {
      {std::nullopt, std::nullopt},
      {json(nullptr), std::nullopt},
      {json(5), std::nullopt},
      {json::array(), std::vector<std::int32_t>{}},
      {json::array({1, -2, std::int64_t{0xFFFFFFFF}}), std::vector<std::int32_t>{1, -2, -1}},
      {json::array({1, "2"}), std::nullopt},
      {json::array({1, 2.5}), std::nullopt},
  };
  for (const Case& c : cases) {
    // No value here means the field is absent, which is a different input from a field that holds
    // null.
    BackendObject o = c.stored ? WithField("dataList", *c.stored) : BackendObject("Doodle", "d1");
    EXPECT_EQ(NCExtension::GetIntArray(o, "dataList"), c.expected) << (c.stored ? c.stored->dump() : "absent");
  }
}

TEST(NCExtension, GetLinkAcceptsOnlyWellFormedLinks) {
  struct Case {
    json stored;
    const char* expectedId;  // null: no link
  };
  // A link needs a className and an objectId that are both strings. An included object is also
  // refused when a date field has the wrong type, as with updatedAt 7.
  const Case cases[] = {
      {{{"__type", "Pointer"}, {"className", "Artist"}, {"objectId", "a1"}}, "a1"},
      {{{"__type", "Object"},
        {"className", "Artist"},
        {"objectId", "a2"},
        {"createdAt", "2024-01-01T00:00:00.000Z"},
        {"plays", 3}},
       "a2"},
      {{{"__type", "Pointer"}, {"className", 5}, {"objectId", "a1"}}, nullptr},
      {{{"__type", "Pointer"}, {"className", "Artist"}, {"objectId", json::array()}}, nullptr},
      {{{"__type", "Object"}, {"className", "Artist"}, {"objectId", "a2"}, {"updatedAt", 7}}, nullptr},
      {{{"__type", "Pointer"}, {"className", "Artist"}}, nullptr},
      {json("a1"), nullptr},
  };
  for (const Case& c : cases) {
    // The object from WithField is gone after this statement. The link is a shared pointer and
    // stays valid.
    NcObject link = NCExtension::GetLink(WithField("artistObj", c.stored), "artistObj");
    if (c.expectedId == nullptr) {
      EXPECT_EQ(link, nullptr) << c.stored.dump();
    } else {
      ASSERT_NE(link, nullptr) << c.stored.dump();
      EXPECT_EQ(link->ObjectId(), c.expectedId);
    }
  }
  json included = {{"__type", "Object"}, {"className", "Artist"}, {"objectId", "a2"}, {"plays", 3}};
  EXPECT_EQ(NCExtension::GetInt(*NCExtension::GetLink(WithField("artistObj", included), "artistObj"), "plays"), 3)
      << "an included object brings its fields";
}

TEST(NCExtension, RemoveRegexMeta) {
  struct Case {
    std::string text;
    std::string replacement;
    std::string expected;
  };
  const Case cases[] = {
      {"ねこ.いぬ\u3000とり", " ", "ねこ いぬ とり"},
      {"a-b/c", "", "abc"},
      {"\\*+.?{}()[]^$-|/,\u3000", "", ""},
      {"(x)", "_", "_x_"},
      {"ひらがな カタカナ abc 123", "", "ひらがな カタカナ abc 123"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NCExtension::RemoveRegexMeta(c.text, c.replacement), c.expected)
        << "\"" << c.text << "\" with \"" << c.replacement << "\"";
  }
}

}  // namespace
}  // namespace quibbo
