// The stored text's members as answers splice them: compact text (SQLite's)
// and spaced text (PostgreSQL's JSONB) alike, strings that hold brackets,
// quotes and escapes, lists of plain values and nested ones; and text that is
// not one JSON object is refused whole. Then the answers written from a real
// SQLite storage: valid JSON, no member twice, and the fields that keys,
// include and a user's privacy let through, no more.
#include "server/backend/object_text.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "net/backend/iso_time.h"
#include "support/temp_dir.h"

namespace server::backend {
namespace {

// Flattens members into one line in the order found, for example "a=1;b=[1, 2];", so that a case
// can state its expectation as plain text.
std::string Joined(const std::vector<MemberSpan>& members) {
  std::string out;
  for (const auto& m : members) out += std::string(m.key) + "=" + std::string(m.value) + ";";
  return out;
}

// Keys and values come back exactly as written: [1, 2] keeps its space, -2.5e3 is not normalised,
// string values keep their quotes, and a key keeps its escapes. Brackets inside strings must not
// count toward nesting, and a quote after a backslash must not end the string.
TEST(ScanMembers, FindsEachTopLevelMemberAndItsValueText) {
  struct Case {
    const char* text;
    const char* members;
  } cases[] = {
      {R"({})", ""},
      {R"(  { }  )", ""},
      {R"({"a":1})", "a=1;"},
      {R"({"a":1,"b":-2.5e3,"c":true,"d":null})", "a=1;b=-2.5e3;c=true;d=null;"},
      {R"({"a": 1, "b": [1, 2], "c": {"x": "y"}})", R"(a=1;b=[1, 2];c={"x": "y"};)"},
      {R"({"s":"}],{[\"\\","t":"x"})", R"(s="}],{[\"\\";t="x";)"},
      {R"({"list":[1,2,3,1003],"p":{"__type":"Pointer","className":"Artist","objectId":"a1"}})",
       R"(list=[1,2,3,1003];p={"__type":"Pointer","className":"Artist","objectId":"a1"};)"},
      {R"({"n":[[1,[2]],{"a":["]"]}],"z":0})", R"(n=[[1,[2]],{"a":["]"]}];z=0;)"},
      {R"({"list":[1,"]",2],"z":0})", R"(list=[1,"]",2];z=0;)"},
      {"{\"ja\":\"ねこ\",\"k\\\"q\":1}", "ja=\"ねこ\";k\\\"q=1;"},
  };
  for (const auto& c : cases) {
    std::vector<MemberSpan> members;
    ASSERT_TRUE(ScanMembers(c.text, members)) << c.text;
    EXPECT_EQ(Joined(members), c.members) << c.text;
  }
}

TEST(ScanMembers, RefusesTextThatIsNotOneObject) {
  // Covers wrong top-level types, objects cut off at various points, and complete objects with
  // something after them. The last kind shows that the scan has to reach the end of the text, not
  // just the closing brace.
  for (const char* text : {"", "[]", "1", R"("a")", R"({"a":1)", R"({"a":1}})", R"({"a":1} x)", R"({"a" 1})",
                           R"({"a":})", R"({"a":1,})", R"({a:1})", R"({"a":"x})", R"({"a":[1,2})"}) {
    std::vector<MemberSpan> members;
    EXPECT_FALSE(ScanMembers(text, members)) << text;
  }
}

using nlohmann::json;

json Pointer(const std::string& className, const std::string& id) {
  return {{"__type", "Pointer"}, {"className", className}, {"objectId", id}};
}

// The first key written twice in the object `text` or in an object it holds; empty if none.
std::string MemberTwice(std::string_view text) {
  std::vector<MemberSpan> members;
  // The marker is not empty, so broken text also fails a test that expects no repeated member.
  if (!ScanMembers(text, members)) return "(not an object)";
  std::set<std::string_view> names;
  for (const auto& m : members) {
    if (!names.insert(m.key).second) return std::string(m.key);
    // front() needs a non-empty value; the scan refuses a member without one, as in {"a":}.
    if (m.value.front() == '{') {
      // Builds a path to the repeated key, such as "who.className".
      if (auto inner = MemberTwice(m.value); !inner.empty()) return std::string(m.key) + "." + inner;
    }
  }
  return "";
}

class AppendObjectsTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto opened = OpenStorage("sqlite:" + dir.File("b.db"), dir.Path(), 2);
    ASSERT_TRUE(opened.Ok());
    storage = std::move(*opened);
    // The artist stores a `className` of its own, which collides with the one written for an
    // included object. The answer must hold that member once, with the value "Artist".
    Put("Artist", "a1", {{"nickName", "アリス"}, {"className", "stored"}});
    Put(kUserClass, "u1", {{"username", "alice"}, {"email", "alice@example.org"}});
    // The title and `nested` hold quotes, brackets and a newline that would mislead a careless
    // scan, and `gone` points at an artist that is not stored.
    Put("Doodle", "d1",
        {{"title", "a \"quoted\" ]} title\n"},
         {"dataList", {1, 2, 1003}},
         {"nested", {{"k", {json{{"a", "]"}}}}}},
         {"artistObj", Pointer("Artist", "a1")},
         {"who", Pointer(kUserClass, "u1")},
         {"gone", Pointer("Artist", "nosuch")},
         {"plain", 5}});
  }

  void Put(const std::string& className, const std::string& id, json fields) {
    // The times 1000 and 2000 must match those in Stamped, or every expected object would differ.
    StoredObject object{className, id, "u1", 1000, 2000, std::move(fields)};
    ASSERT_TRUE(storage->Create(object).Ok());
  }

  // The bookkeeping members every written object ends with.
  static json Stamped(json fields, const std::string& id) {
    fields["objectId"] = id;
    fields["createdAt"] = net::backend::FormatIsoTime(1000);
    fields["updatedAt"] = net::backend::FormatIsoTime(2000);
    return fields;
  }

  // Declared before the storage so that it is destroyed after it: the database closes before its
  // directory goes.
  quibbo::testing::TempDir dir;
  std::unique_ptr<Storage> storage;
};

TEST_F(AppendObjectsTextTest, WritesWhatKeysIncludeAndPrivacyLetThrough) {
  auto stored = storage->GetText("Doodle", "d1");
  ASSERT_TRUE(stored.Ok());
  json doodle = json::parse(stored->data);
  json artist = Stamped({{"__type", "Object"}, {"className", "Artist"}, {"nickName", "アリス"}}, "a1");
  json user = Stamped(
      {{"__type", "Object"}, {"className", kUserClass}, {"username", "alice"}, {"email", "alice@example.org"}},
      "u1");
  // What a reader other than the user gets: neither name nor e-mail, just type, class and
  // bookkeeping.
  json userHidden = Stamped({{"__type", "Object"}, {"className", kUserClass}}, "u1");
  struct Case {
    const char* name;
    std::string reader;
    // Include names may be useless without causing an error: `gone` has no target, `plain` is not
    // a pointer and `nosuch` is not a field. An empty `keys` means all fields; otherwise the
    // bookkeeping members come along unasked.
    std::vector<std::string> include, keys;
    json expected;
  } cases[] = {
      {"whole", "", {}, {}, Stamped(doodle, "d1")},
      {"include",
       "u2",
       {"artistObj", "gone", "plain", "nosuch"},
       {},
       [&] {
         json d = Stamped(doodle, "d1");
         d["artistObj"] = artist;  // the missing artist stays a pointer, a plain value stays
         return d;
       }()},
      {"own user",
       "u1",
       {"who"},
       {},
       [&] {
         // The reader u1 is the included user, so the private fields are shown.
         json d = Stamped(doodle, "d1");
         d["who"] = user;
         return d;
       }()},
      {"other user",
       "u2",
       {"who"},
       {},
       [&] {
         json d = Stamped(doodle, "d1");
         d["who"] = userHidden;
         return d;
       }()},
      {"signed out",
       "",
       {"who"},
       {},
       [&] {
         json d = Stamped(doodle, "d1");
         d["who"] = userHidden;
         return d;
       }()},
      {"keys",
       "u2",
       {"artistObj"},
       {"title", "artistObj", "nosuch"},
       Stamped({{"title", doodle["title"]}, {"artistObj", artist}}, "d1")},
      {"keys only", "", {}, {"dataList"}, Stamped({{"dataList", doodle["dataList"]}}, "d1")},
  };
  for (const auto& c : cases) {
    std::vector<StoredText> objects;
    // The same object goes in twice, so the separator between objects is tested and the text can
    // be halved below.
    objects.push_back(*stored);
    objects.push_back(*stored);
    // The brackets are added here because the call appends just the objects and the commas between
    // them.
    std::string out = "[";
    ASSERT_TRUE(AppendObjectsText(*storage, Actor{c.reader, false}, c.include, c.keys, objects, out).Ok())
        << c.name;
    out += "]";
    // With exceptions turned off, bad JSON gives a discarded value, and the check below can print
    // the text.
    json parsed = json::parse(out, nullptr, false);
    ASSERT_FALSE(parsed.is_discarded()) << c.name << ": " << out;
    ASSERT_EQ(parsed.size(), 2u) << c.name;
    EXPECT_EQ(parsed[0], c.expected) << c.name << ": " << out;
    EXPECT_EQ(parsed[1], c.expected) << c.name;
    // A member written twice would vanish in the parse above.
    std::string one = out.substr(1, (out.size() - 3) / 2);
    // The text is "[X,X]", so one object is (size - 3) / 2 characters long, starting at 1. For
    // "[abcd,abcd]" that is (11 - 3) / 2 = 4.
    EXPECT_EQ(MemberTwice(one), "") << c.name << ": " << one;
  }
}

}  // namespace
}  // namespace server::backend
