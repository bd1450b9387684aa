// The stored text's members as answers splice them: compact text (SQLite's)
// and spaced text (PostgreSQL's JSONB) alike, strings that hold brackets,
// quotes and escapes, lists of plain values and nested ones; and text that is
// not one JSON object is refused whole.
#include "server/backend/object_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace server::backend {
namespace {

std::string Joined(const std::vector<MemberSpan>& members) {
  std::string out;
  for (const auto& m : members) out += std::string(m.key) + "=" + std::string(m.value) + ";";
  return out;
}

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
  for (const char* text : {"", "[]", "1", R"("a")", R"({"a":1)", R"({"a":1}})", R"({"a":1} x)", R"({"a" 1})",
                           R"({"a":})", R"({"a":1,})", R"({a:1})", R"({"a":"x})", R"({"a":[1,2})"}) {
    std::vector<MemberSpan> members;
    EXPECT_FALSE(ScanMembers(text, members)) << text;
  }
}

}  // namespace
}  // namespace server::backend
