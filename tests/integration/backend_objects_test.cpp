// Objects through the real server on both storages: create, fetch, update,
// delete; field types kept exactly; operations; refusals of bad input.
#include <regex>

#include "backend_fixture.h"

namespace quibbo::testing {
namespace {

using nlohmann::json;

// Adds nothing to BackendTest but gives the suite a name of its own to instantiate. SetUp starts a
// server for each test, and the tests count on its storage being empty: they all sign up "alice"
// and expect 201, which a user left over from another test would spoil.
class BackendObjects : public BackendTest {};

TEST_P(BackendObjects, CreateFetchUpdateDeleteRoundTrip) {
  auto alice = SignUp("alice");
  auto reply = alice.http->Post("/parse/classes/Doodle", json{{"title", "ねこ"}, {"hot", 5000}});
  ASSERT_EQ(reply.status, 201) << reply.body;
  std::string id = reply.Json()["objectId"];
  // The Location header is a path without scheme or host, and it is looked up under its lower-case
  // name.
  EXPECT_EQ(reply.headers["location"], "/parse/classes/Doodle/" + id);
  // regex_match has to cover the whole string, so exactly three fraction digits and the closing Z
  // are required: 2024-05-01T12:34:56.789Z matches, the same time without .789 does not.
  const std::regex iso(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
  EXPECT_TRUE(std::regex_match(reply.Json()["createdAt"].get<std::string>(), iso)) << reply.body;

  auto got = Fetch(alice, "Doodle", id);
  EXPECT_EQ(got["title"], "ねこ");
  EXPECT_EQ(got["objectId"], id);
  // Nothing has updated the object yet, so both times must be the same instant rather than two
  // readings of the clock.
  EXPECT_EQ(got["createdAt"], got["updatedAt"]);

  auto put = alice.http->Put("/parse/classes/Doodle/" + id, json{{"title", "いぬ"}});
  ASSERT_EQ(put.status, 200) << put.body;
  EXPECT_TRUE(std::regex_match(put.Json()["updatedAt"].get<std::string>(), iso));
  EXPECT_EQ(Fetch(alice, "Doodle", id)["title"], "いぬ");

  EXPECT_EQ(alice.http->Delete("/parse/classes/Doodle/" + id).status, 200);
  auto gone = alice.http->Get("/parse/classes/Doodle/" + id);
  EXPECT_EQ(gone.status, 404);
  EXPECT_EQ(gone.Json()["code"], 101);
  // A PUT to a deleted id must not bring the object back, and a second DELETE is an error rather
  // than a quiet success. Both answer 101, as the GET above does.
  for (const char* method : {"PUT", "DELETE"}) {
    auto missing = alice.http->Send(method, "/parse/classes/Doodle/" + id, "{}");
    EXPECT_EQ(missing.Json()["code"], 101) << method;
  }
}

// The integers sit at the edges where a conversion would show. 9007199254740993 is 2^53 + 1, which
// a double cannot hold: a detour through one would return 9007199254740992. The two 19-digit
// values are the ends of the signed 64-bit range, and 1.0 must not come back as 1.
TEST_P(BackendObjects, FieldTypesAreKept) {
  auto alice = SignUp("alice");
  // Every value is written and read back as the same JSON text and type.
  const std::vector<std::string> values = {"0",
                                           "1",
                                           "-7",
                                           "9007199254740993",
                                           "9223372036854775807",
                                           "-9223372036854775808",
                                           "0.001",
                                           "1.0",
                                           "5000.0",
                                           "-0.5",
                                           "1e-07",
                                           "1.5e+300",
                                           "\"\"",
                                           "\"文字 ' \\\" ; --\"",
                                           "true",
                                           "false",
                                           "[\"0\",\"abc\"]",
                                           "[1,-2,2147483647,-2147483648]",
                                           "[]",
                                           R"({"__type":"Pointer","className":"Artist","objectId":"abc123"})",
                                           R"({"__type":"Date","iso":"2024-05-01T12:34:56.789Z"})",
                                           R"({"nested":{"a":[1,2.5]}})"};
  for (const auto& text : values) {
    json value = json::parse(text);
    // The same class and field take numbers, texts, lists and objects in turn, so this also needs
    // the type of a field to belong to the single object, not to the class.
    std::string id = Create(alice, "Thing", json{{"v", value}});
    auto back = Fetch(alice, "Thing", id)["v"];
    // Texts and types are compared instead of the json values themselves, because nlohmann's ==
    // finds 1 and 1.0 equal and would miss an integer that came back as a double.
    EXPECT_EQ(back.dump(), value.dump()) << "value " << text;
    EXPECT_EQ(back.type(), value.type()) << "value " << text;
  }
}

// Follows fields through operations in three writes: the create, a PUT with one operation per
// field, and a second PUT that removes from the list. The final fetch shows what was really
// stored, not just what the replies said.
TEST_P(BackendObjects, OperationsApplyOnTheServer) {
  auto alice = SignUp("alice");
  // An operation is allowed in a create as well: "fresh" has no earlier value, so the increment
  // counts from 0 and stores 2.
  std::string id = Create(alice, "Artist",
                          json{{"plays", 0},
                               {"rate", 0.5},
                               {"playList", {"0"}},
                               {"gone", 1},
                               {"fresh", {{"__op", "Increment"}, {"amount", 2}}}});
  // "playList" starts as ["0"]. AddUnique skips "0", which is there already, and the second "a",
  // which gives ["0","a","b"]. Remove on the absent "newList" leaves an empty list instead of
  // failing.
  auto put = alice.http->Put("/parse/classes/Artist/" + id,
                             json{{"plays", {{"__op", "Increment"}, {"amount", 3}}},
                                  {"rate", {{"__op", "Increment"}, {"amount", 0.25}}},
                                  {"playList", {{"__op", "AddUnique"}, {"objects", {"a", "0", "a", "b"}}}},
                                  {"gone", {{"__op", "Delete"}}},
                                  {"newList", {{"__op", "Remove"}, {"objects", {"x"}}}}});
  ASSERT_EQ(put.status, 200) << put.body;
  EXPECT_EQ(put.Json()["plays"], 3);  // the new values come back
  // Takes "b" out again and ignores "never", which is not in the list, so ["0","a"] remains. This
  // reply is not checked; the fetch below shows the result.
  alice.http->Put("/parse/classes/Artist/" + id,
                  json{{"playList", {{"__op", "Remove"}, {"objects", {"b", "never"}}}}});
  auto got = Fetch(alice, "Artist", id);
  // Comparing the JSON text makes sure the sum is still the integer 3 and not 3.0, which would
  // compare equal as a json value.
  EXPECT_EQ(got["plays"].dump(), "3");
  EXPECT_EQ(got["rate"].dump(), "0.75");
  EXPECT_EQ(got["fresh"].dump(), "2");
  EXPECT_EQ(got["playList"], json({"0", "a"}));
  EXPECT_EQ(got["newList"], json::array());
  // Delete takes the field away altogether; a field left behind as null would fail here.
  EXPECT_FALSE(got.contains("gone"));
}

TEST_P(BackendObjects, WrongTypesAreRefusedAndChangeNothing) {
  auto alice = SignUp("alice");
  // The seed values set up the overflow cases: 1 plus 9223372036854775807 leaves the signed 64-bit
  // range, and 1.7e308 plus 1.7e308 is beyond the largest double, about 1.8e308.
  std::string id = Create(alice, "Artist",
                          json{{"plays", 1}, {"rate", 0.5}, {"huge", 1.7e308}, {"name", "a"}, {"list", {"0"}}});
  // Each body is paired with its error code: 111 for a value or operation that does not fit, 106
  // for a malformed pointer, 105 for a field name that may not be written, 107 for a body that is
  // not a JSON object. 18446744073709551615 would fit an unsigned 64-bit integer but is refused,
  // since the signed range is the limit.
  const std::vector<std::pair<std::string, int>> cases = {
      {R"({"plays":"1"})", 111},
      {R"({"plays":1.5})", 111},
      {R"({"name":["a"]})", 111},
      {R"({"list":"0"})", 111},
      {R"({"name":{"__op":"Increment","amount":1}})", 111},
      {R"({"plays":{"__op":"Increment","amount":0.5}})", 111},
      {R"({"plays":{"__op":"Increment","amount":"1"}})", 111},
      {R"({"plays":{"__op":"Increment","amount":9223372036854775807}})", 111},
      {R"({"plays":{"__op":"AddUnique","objects":["x"]}})", 111},
      {R"({"list":{"__op":"AddUnique","objects":"x"}})", 111},
      {R"({"plays":{"__op":"Multiply","amount":2}})", 111},
      {R"({"p":{"__type":"Pointer","className":"Bad Name","objectId":"x"}})", 106},
      {R"({"d":{"__type":"Date","iso":"yesterday"}})", 111},
      {R"({"d":{"__type":"Date","iso":"2026-01-01T00:00:00.000Z","x":[[1]]}})", 111},
      {R"({"p":{"__type":"Pointer","className":"A","objectId":"x","junk":[[[1]]]}})", 106},
      {R"({"huge":{"__op":"Increment","amount":1.7e308}})", 111},  // infinity has no JSON form
      {R"({"big":18446744073709551615})", 111},
      // Integers past 64 bits, either side, anywhere in the body: never a silent double.
      {R"({"big":-9223372036854775809})", 111},
      {R"({"big":123456789012345678901234567890})", 111},
      {R"({"plays":-99999999999999999999})", 111},
      {R"({"l":[1,18446744073709551616]})", 111},
      {R"({"o":{"deep":{"n":9223372036854775808}}})", 111},
      {R"({"plays":{"__op":"Increment","amount":99999999999999999999}})", 111},
      {R"({"name":"b","plays":"oops"})", 111},  // all or nothing: name stays "a"
      {R"({"bad-name":1})", 105},
      {R"({"objectId":"x"})", 105},
      {R"({"createdAt":"x"})", 105},
      {R"({"x; DROP TABLE objects":1})", 105},
      {R"([1,2])", 107},
      {R"("text")", 107},
      {R"({"broken":)", 107},
  };
  // A pointer carrying a value nested far past any limit is refused, and the
  // server lives on to answer the table below.
  std::string deep(100000, '[');
  // As many closing brackets as opening ones keep the body well-formed, so the refusal cannot come
  // from a syntax error.
  deep += std::string(100000, ']');
  auto hidden = alice.http->Put("/parse/classes/Artist/" + id,
                                R"({"p":{"__type":"Pointer","className":"A","objectId":"x","junk":)" + deep + "}}");
  // Prints just the start of the reply, so that a failure does not flood the test log should the
  // reply repeat the body.
  EXPECT_EQ(hidden.status, 400) << hidden.body.substr(0, 200);
  // All bodies go to the same object, so a single write that slipped through would still be
  // visible in the fetch after the loop.
  for (const auto& [body, code] : cases) {
    auto reply = alice.http->Put("/parse/classes/Artist/" + id, body);
    EXPECT_EQ(reply.status, 400) << body << " -> " << reply.body;
    EXPECT_EQ(reply.Json().value("code", 0), code) << body << " -> " << reply.body;
  }
  auto got = Fetch(alice, "Artist", id);
  EXPECT_EQ(got["plays"].dump(), "1");
  EXPECT_EQ(got["name"], "a");
  EXPECT_EQ(got["list"], json({"0"}));
  // The same bodies cannot create objects either (bar the type conflicts, which need a stored field).
  EXPECT_EQ(alice.http->Post("/parse/classes/Artist", R"({"bad-name":1})").Json()["code"], 105);
  EXPECT_EQ(alice.http->Post("/parse/classes/Artist", "{oops").Json()["code"], 107);
  // One below the smallest signed 64-bit integer, this time in a create.
  EXPECT_EQ(alice.http->Post("/parse/classes/Artist", R"({"n":-9223372036854775809})").Json()["code"], 111);
  // Sign-up bodies follow the same integer rule: "m" is about 1e20 and needs more than 64 bits,
  // while 1e2 is written as a floating-point number and is no such case.
  EXPECT_EQ(alice.http->Post("/parse/users", R"({"username":"x","password":"y","n":1e2,"m":99999999999999999999})")
                .Json()["code"],
            111);
}

// JSON has one number type: clients that write 0.0 as 0 must be able to
// update a double field, while an integer field still refuses a fraction.
TEST_P(BackendObjects, DoubleFieldsTakeWholeNumbers) {
  auto alice = SignUp("alice");
  struct Case {
    std::string body;
    int code;            // 0: accepted
    std::string field;   // read back after the write
    std::string stored;  // its JSON text afterwards
  };
  // For a refused write, "stored" is the seed value, 1 or 0.5. What counts is how the number is
  // written: 2.0 is whole but still refused for the integer field "plays".
  const std::vector<Case> cases = {
      {R"({"rate":0})", 0, "rate", "0.0"},     {R"({"rate":1})", 0, "rate", "1.0"},
      {R"({"rate":-3})", 0, "rate", "-3.0"},   {R"({"rate":0.25})", 0, "rate", "0.25"},
      {R"({"plays":7})", 0, "plays", "7"},     {R"({"plays":1.5})", 111, "plays", "1"},
      {R"({"plays":2.0})", 111, "plays", "1"}, {R"({"rate":"1"})", 111, "rate", "0.5"},
  };
  for (const auto& c : cases) {
    // A new object for each case, so that an accepted write does not change the starting values of
    // the next.
    std::string id = Create(alice, "Artist", json{{"plays", 1}, {"rate", 0.5}});
    auto reply = alice.http->Put("/parse/classes/Artist/" + id, c.body);
    // A refusal without a code becomes -1, which cannot be taken for 0, the mark of an accepted
    // write.
    EXPECT_EQ(reply.status == 200 ? 0 : reply.Json().value("code", -1), c.code) << c.body << " -> " << reply.body;
    auto back = Fetch(alice, "Artist", id)[c.field];
    EXPECT_EQ(back.dump(), c.stored) << c.body;
    // A later fraction still fits the field the whole number went into.
    if (c.code == 0 && c.field == "rate") {
      // Had the 0 been stored as an integer, the field would have become an integer field and this
      // 0.5 would be refused with 111.
      EXPECT_EQ(alice.http->Put("/parse/classes/Artist/" + id, R"({"rate":0.5})").status, 200) << c.body;
    }
  }
}

TEST_P(BackendObjects, ClassNamesAndIdsAreChecked) {
  auto alice = SignUp("alice");
  // Names of 65 letters are refused here and 64 are accepted below, which pins the limit from both
  // sides. _User and _Session get 119 instead of 103: these classes cannot be created into through
  // this path, however the name is spelled.
  const std::vector<std::pair<std::string, int>> cases = {
      {"/parse/classes/Bad-Name", 103},
      {"/parse/classes/1Doodle", 103},
      {"/parse/classes/Doodle%27%3B%20DROP%20TABLE%20objects%3B--", 103},
      {"/parse/classes/" + std::string(65, 'a'), 103},
      {"/parse/classes/_User", 119},
      {"/parse/classes/_Session", 119},
  };
  for (const auto& [target, code] : cases) {
    auto reply = alice.http->Post(target, "{}");
    EXPECT_EQ(reply.Json().value("code", 0), code) << target << " -> " << reply.body;
  }
  // The quotes in the id are plain text, so the answer is "not found" and not some other object.
  EXPECT_EQ(alice.http->Get("/parse/classes/Doodle/x'%20OR%20'1'='1").Json()["code"], 101);
  // No object of this class was ever created; querying it is still a success.
  EXPECT_EQ(alice.http->Get("/parse/classes/" + std::string(64, 'a')).status, 200);
  EXPECT_EQ(alice.http->Get("/parse/nothing/here").status, 404);
}

TEST_P(BackendObjects, OversizedBodiesAreRefusedAndTheServerGoesOn) {
  auto alice = SignUp("alice");
  // The title alone is 1 MiB (1048576 bytes), and the JSON around it adds 12 bytes more.
  std::string big = R"({"title":")" + std::string(1024 * 1024, 'x') + R"("})";
  auto reply = alice.http->Post("/parse/classes/Doodle", big);
  EXPECT_EQ(reply.status, 413) << reply.error;
  // SignUp opens a new connection, so this check does not depend on what became of alice's after
  // the refusal.
  auto again = SignUp("bob");
  EXPECT_FALSE(Create(again, "Doodle", json{{"title", "ok"}}).empty());
}

// Runs each test above once per storage, with the storage's name at the end of the test's name.
// GoogleTest reports a TEST_P suite that is never instantiated as a failure.
INSTANTIATE_TEST_SUITE_P(Storages, BackendObjects, ::testing::Values(StorageKind::Sqlite, StorageKind::Postgres),
                         StorageName);

}  // namespace
}  // namespace quibbo::testing
