// Class queries on both storages: every where operator, order, limit, skip,
// count, include, keys, the game's two doodle queries, and hostile where clauses.
#include <set>

#include "backend_fixture.h"

namespace quibbo::testing {
namespace {

using nlohmann::json;

// Starts each test with one artist and six doodles. The tests spell out expected names and counts,
// so a changed, added or reordered doodle changes their results too.
class BackendQueries : public BackendTest {
 protected:
  void SetUp() override {
    BackendTest::SetUp();
    // An ASSERT that fails in the base SetUp returns from that function alone. Without this check
    // SignUp would go on with a server that may not exist.
    if (HasFatalFailure()) return;
    alice = SignUp("alice");
    // Created before the doodles, because their pointers need its object id.
    artist = Create(alice, "Artist", json{{"nickName", "アリス"}});
    json pointer = {{"__type", "Pointer"}, {"className", "Artist"}, {"objectId", artist}};
    // name, hot, ver, lang, theme, inspect
    const std::vector<std::tuple<std::string, int, double, int, std::string, int>> doodles = {
        {"a", 5000, 1.0, 0, "ねこ", 0}, {"b", 7000, 1.1, 0, "", 0},    {"c", 6000, 1.2, 1, "いぬ", 3},
        {"d", 7000, 0.9, 0, "", 1},     {"e", 100, 1.0, 0, "とり", 0},
    };
    // The order of creation matters: "a" comes first, and "d" after "b" with the same "hot", which
    // decides their order when a query sorts by "hot" alone.
    for (const auto& [name, hot, ver, lang, theme, inspect] : doodles) {
      ids[name] = Create(alice, "Doodle",
                         json{{"name", name},
                              {"hot", hot},
                              {"ver", ver},
                              {"lang", lang},
                              {"theme", theme},
                              {"inspect", inspect},
                              {"artistObj", pointer}});
    }
    // The odd one out: "hot" is a text and "ver", "lang", "theme", "inspect" and "artistObj" are
    // missing. It shows how queries treat a value of another type and a field that is not there.
    Create(alice, "Doodle", json{{"name", "f"}, {"hot", "not a number"}});
  }

  // Names of the results, in order.
  std::vector<std::string> Names(const std::string& params) {
    auto reply = alice.http->Get("/parse/classes/Doodle?" + params);
    EXPECT_EQ(reply.status, 200) << params << " -> " << reply.body;
    std::vector<std::string> names;
    // Kept in a variable because the loop walks a reference into it; looping over
    // reply.Json()["results"] directly could leave that reference pointing into a destroyed
    // temporary.
    json body = reply.Json();
    // A result without a name shows up as "?", so it fails the comparison instead of disappearing.
    for (const auto& r : body["results"]) names.push_back(r.value("name", "?"));
    return names;
  }

  // The JSON is full of quotes and braces, and some tests put spaces and = in it as well, so it
  // must be encoded to stay one query parameter.
  std::string Where(const json& where) { return "where=" + UrlEncode(where.dump()); }

  TestUser alice;
  std::string artist;
  // Object ids by doodle name, for the tests that fetch or query a single doodle.
  std::map<std::string, std::string> ids;
};

TEST_P(BackendQueries, WhereOperators) {
  using V = std::vector<std::string>;
  // "f" tells the rules apart. Its text "hot" matches $ne 7000 but none of the number ranges, and
  // its missing "lang" matches $ne 1. Its missing "theme" is not the same as "", which finds just
  // "b" and "d". Two operators on one field must both hold: from 6000 and below 7000 leaves "c"
  // with 6000.
  const std::vector<std::pair<json, V>> cases = {
      {{{"hot", 7000}}, {"b", "d"}},
      {{{"hot", {{"$ne", 7000}}}}, {"a", "c", "e", "f"}},
      {{{"hot", {{"$lt", 6000}}}}, {"a", "e"}},
      {{{"hot", {{"$lte", 6000}}}}, {"a", "c", "e"}},
      {{{"hot", {{"$gt", 6000}}}}, {"b", "d"}},
      {{{"hot", {{"$gte", 6000}, {"$lt", 7000}}}}, {"c"}},
      {{{"name", {{"$in", {"a", "e", "zz"}}}}}, {"a", "e"}},
      {{{"theme", {{"$exists", false}}}}, {"f"}},
      {{{"theme", {{"$exists", true}}}}, {"a", "b", "c", "d", "e"}},
      {{{"theme", ""}}, {"b", "d"}},
      {{{"name", {{"$gt", "c"}}}}, {"d", "e", "f"}},
      {{{"ver", {{"$lte", 1.0}}}}, {"a", "d", "e"}},
      {{{"ver", {{"$lte", 1}}}}, {"a", "d", "e"}},
      {{{"lang", {{"$ne", 1}}}}, {"a", "b", "d", "e", "f"}},
      {{{"hot", "7000"}}, {}},           // a string is not the number
      {{{"name", "x' OR '1'='1"}}, {}},  // text stays text
      {{{"name", {{"$in", json::array()}}}}, {}},
      {{{"artistObj", {{"__type", "Pointer"}, {"className", "Artist"}, {"objectId", "nobody"}}}}, {}},
      {{{"objectId", "nobody"}}, {}},
  };
  for (const auto& [where, expected] : cases) {
    // The lists are compared in order, so the query has to fix one.
    auto names = Names(Where(where) + "&order=name");
    EXPECT_EQ(names, expected) << where.dump();
  }
  auto byPointer = Names(
      Where({{"artistObj", {{"__type", "Pointer"}, {"className", "Artist"}, {"objectId", artist}}}}));
  // Five of the six, since "f" has no pointer.
  EXPECT_EQ(byPointer.size(), 5u);
  EXPECT_EQ(Names(Where({{"objectId", ids["c"]}})), std::vector<std::string>{"c"});
}

TEST_P(BackendQueries, OrderLimitSkipAndCount) {
  // "b" and "d" tie at 7000 and the second key puts "b" first; with -name in the next query "d"
  // leads. The condition on "theme" keeps out "f", whose "hot" is no number.
  EXPECT_EQ(Names("order=-hot,name&" + Where({{"hot", {{"$exists", true}}}, {"theme", {{"$exists", true}}}})),
            (std::vector<std::string>{"b", "d", "c", "a", "e"}));
  EXPECT_EQ(Names("order=-hot,-name&limit=2&" + Where({{"theme", {{"$exists", true}}}})),
            (std::vector<std::string>{"d", "b"}));
  EXPECT_EQ(Names("order=name&limit=2&skip=3"), (std::vector<std::string>{"d", "e"}));
  EXPECT_EQ(Names("order=name&skip=100"), std::vector<std::string>{});
  EXPECT_EQ(Names("order=createdAt").front(), "a");
  EXPECT_EQ(Names("order=-createdAt").front(), "f");

  // The count covers all matches, whatever the limit: 2 doodles have 7000 although limit=0 returns
  // none of them.
  auto counted = alice.http->Get("/parse/classes/Doodle?count=1&limit=0&" + Where({{"hot", 7000}}));
  EXPECT_EQ(counted.Json()["count"], 2);
  EXPECT_TRUE(counted.Json()["results"].empty());
  auto both = alice.http->Get("/parse/classes/Doodle?count=1&limit=1");
  EXPECT_EQ(both.Json()["count"], 6);
  EXPECT_EQ(both.Json()["results"].size(), 1u);
}

TEST_P(BackendQueries, KeysSelectTheFieldsAnswered) {
  // "nosuch" is ignored, not refused. The dotted key picks a field inside the included artist,
  // which keeps "artistObj" itself in the answer.
  auto reply = alice.http->Get("/parse/classes/Doodle?order=name&limit=1&include=artistObj&keys=" +
                               UrlEncode("name,artistObj.nickName,nosuch"));
  ASSERT_EQ(reply.status, 200) << reply.body;
  json first = reply.Json()["results"][0];
  std::set<std::string> fields;
  for (const auto& [name, value] : first.items()) fields.insert(name);
  // The object id and both times are answered although the keys do not name them.
  EXPECT_EQ(fields, (std::set<std::string>{"objectId", "createdAt", "updatedAt", "name", "artistObj"})) << first;
  EXPECT_EQ(first["artistObj"].value("nickName", ""), "アリス") << first;
}

TEST_P(BackendQueries, TheGamesDoodleQueries) {
  // The solo quiz: ver <= mine, lang != 1, by hot, with authors included.
  auto solo = alice.http->Get("/parse/classes/Doodle?order=-hot&limit=20&skip=0&include=artistObj&" +
                              Where({{"ver", {{"$lte", 1.1}}}, {"lang", {{"$ne", 1}}}}));
  ASSERT_EQ(solo.status, 200) << solo.body;
  std::vector<std::string> names;
  json soloBody = solo.Json();
  // "c" drops out by both conditions (1.2 is above 1.1, and its "lang" is 1) and "f" has no "ver".
  // Include replaces the pointer with the artist's own fields, marked as "Object" and not
  // "Pointer".
  for (const auto& r : soloBody["results"]) {
    names.push_back(r["name"]);
    EXPECT_EQ(r["artistObj"]["__type"], "Object");
    EXPECT_EQ(r["artistObj"]["className"], "Artist");
    EXPECT_EQ(r["artistObj"]["nickName"], "アリス");
    EXPECT_EQ(r["artistObj"]["objectId"], artist);
  }
  // Equal "hot" values come newest first, the same on every storage, so pages do not overlap.
  EXPECT_EQ(names, (std::vector<std::string>{"d", "b", "a", "e"}));
  // Only free drawings.
  EXPECT_EQ(Names("order=-hot&" + Where({{"ver", {{"$lte", 1.1}}}, {"lang", {{"$ne", 1}}}, {"theme", ""}})),
            (std::vector<std::string>{"d", "b"}));
  // The inspection scene: not yet inspected, by hot, up to 200.
  EXPECT_EQ(Names("order=-hot&limit=200&include=artistObj&" + Where({{"inspect", 0}})),
            (std::vector<std::string>{"b", "a", "e"}));
  // Fetching one doodle with its author.
  auto one = alice.http->Get("/parse/classes/Doodle/" + ids["a"] + "?include=artistObj");
  EXPECT_EQ(one.Json()["artistObj"]["nickName"], "アリス");
  // A pointer to a deleted author stays a pointer.
  alice.http->Delete("/parse/classes/Artist/" + artist);
  auto orphan = alice.http->Get("/parse/classes/Doodle/" + ids["a"] + "?include=artistObj");
  // The doodle is still answered, with its reference unresolved, so a reader of "artistObj" has to
  // expect either type.
  EXPECT_EQ(orphan.Json()["artistObj"]["__type"], "Pointer");
}

TEST_P(BackendQueries, LimitDefaultsTo100AndStopsAt1000) {
  // One object more than the largest page. With 1001 stored, limit=5000 returning 1000 shows the
  // cap at work and not the end of the data, and skipping 1000 leaves exactly 1.
  for (int i = 0; i < 1001; ++i) {
    auto reply = alice.http->Post("/parse/classes/Many", json{{"i", i}});
    // ASSERT ends the test at the first failed create instead of reporting up to a thousand of
    // them.
    ASSERT_EQ(reply.status, 201) << reply.body;
  }
  auto results = [&](const std::string& params) {
    return alice.http->Get("/parse/classes/Many?" + params).Json()["results"].size();
  };
  EXPECT_EQ(results(""), 100u);
  EXPECT_EQ(results("limit=5000"), 1000u);
  EXPECT_EQ(results("limit=1000&skip=1000"), 1u);
}

TEST_P(BackendQueries, BadQueriesAreRefused) {
  // 107 stands for a where clause that does not parse, 105 for an unacceptable field name, whether
  // in where, order, include or keys, and 102 for well-formed input with an unsupported operator
  // or a wrong operand, and for a bad limit or skip.
  const std::vector<std::pair<std::string, int>> cases = {
      {"where=" + UrlEncode("{broken"), 107},
      {"where=" + UrlEncode("[1]"), 102},
      {"where=" + UrlEncode(R"({"hot":{"$regex":".*"}})"), 102},
      {"where=" + UrlEncode(R"({"$or":[{"hot":1}]})"), 102},
      {"where=" + UrlEncode(R"({"hot') OR 1=1 --":1})"), 105},
      {"where=" + UrlEncode(R"({"data->>'x'":1})"), 105},
      {"where=" + UrlEncode(R"({"hot":{"$in":5}})"), 102},
      {"where=" + UrlEncode(R"({"hot":{"$exists":"yes"}})"), 102},
      {"where=" + UrlEncode(R"({"hot":{"$lt":[1]}})"), 102},
      {"where=" + UrlEncode(R"({"hot":{"$lt":null}})"), 102},
      {"order=" + UrlEncode("hot; DROP TABLE objects"), 105},
      {"order=" + UrlEncode("-hot,'x'"), 105},
      {"include=" + UrlEncode("artistObj.x"), 105},
      {"keys=" + UrlEncode("name,'x'"), 105},
      {"limit=-1", 102},
      {"limit=ten", 102},
      {"skip=1.5", 102},
  };
  for (const auto& [params, code] : cases) {
    auto reply = alice.http->Get("/parse/classes/Doodle?" + params);
    EXPECT_EQ(reply.status, 400) << params << " -> " << reply.body;
    EXPECT_EQ(reply.Json().value("code", 0), code) << params << " -> " << reply.body;
  }
  // The five doodles of the table and "f" are all still there after the refused queries.
  EXPECT_EQ(Names("order=name").size(), 6u);  // nothing was harmed
}

// Both storages are held to the same expected lists, so order, text comparison and the treatment
// of mixed types must not depend on the database.
INSTANTIATE_TEST_SUITE_P(Storages, BackendQueries, ::testing::Values(StorageKind::Sqlite, StorageKind::Postgres),
                         StorageName);

}  // namespace
}  // namespace quibbo::testing
