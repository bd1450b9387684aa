// The script format: every verb's argument and options are checked when the
// file is read, and a bad line is named with what is wrong.
#include "game/script/script_action.h"

#include <gtest/gtest.h>

namespace quibbo::script {
namespace {

TEST(ScriptAction, ReadsVerbsOptionsAndNestedLists) {
  auto parsed = ParseScript(
      "{\"wait_scene\": \"ScenePlay\", \"timeout\": 20}\n"
      "\n# a comment\n"
      "{\"repeat\": 2, \"do\": [{\"color\": 12}, {\"when\": \"draw\", \"do\": [{\"undo\": true}]}]}\n"
      "{\"drag\": [[0, 0], [1, 1]], \"seconds\": 2.5, \"on\": \"QuizCanvas\"}\n");
  ASSERT_TRUE(parsed) << parsed.Message();
  const auto& a = parsed.Value();
  ASSERT_EQ(a.size(), 3u);
  EXPECT_EQ(a[0].verb, "wait_scene");
  // The argument is the fallback for a line without the option: 20 is read from the first line,
  // while the drag below gets the 7 passed in.
  EXPECT_EQ(a[0].Timeout(1), 20);
  EXPECT_EQ(a[0].line, 1);
  EXPECT_EQ(a[1].line, 4);
  ASSERT_EQ(a[1].body.size(), 2u);
  // Two levels down: the repeat's body holds color and when, and the when's body holds undo.
  EXPECT_EQ(a[1].body[1].body.at(0).verb, "undo");
  EXPECT_EQ(a[1].body[1].body.at(0).line, 4) << "nested actions carry their object's line";
  EXPECT_EQ(a[2].options.value("on", ""), "QuizCanvas");
  EXPECT_EQ(a[2].Timeout(7), 7);
}

TEST(ScriptAction, RefusesBadLinesNamingThem) {
  // Options are checked against their verb: seconds is refused on tap though drag takes it, and
  // until_scene is refused on wait though repeat knows it.
  struct Case {
    const char* line;
    // A part of the message, not the whole of it.
    const char* why;
  } cases[] = {
      {"{\"tap\": ", "not JSON"},
      {"[1, 2]", "an action is a JSON object"},
      {"{\"fly\": true}", "no known verb"},
      {"{\"tap\": \"A\", \"undo\": true}", "two verbs"},
      {"{\"tap\": 3}", "tap wants a string"},
      {"{\"screenshot\": \"\"}", "screenshot wants a file name"},
      {"{\"tap\": \"A\", \"seconds\": 1}", "tap takes no \"seconds\""},
      {"{\"tap\": \"A\", \"timeout\": -1}", "\"timeout\" wants seconds"},
      {"{\"color\": 13}", "color wants a whole number from 0 to 12"},
      {"{\"chat\": 1.5}", "chat wants a whole number from 0 to 9"},
      {"{\"report\": 3}", "report wants a whole number from 0 to 2"},
      {"{\"answer\": \"maybe\"}", "answer wants \"correct\" or \"wrong\""},
      {"{\"wait_state\": \"dancing\"}", "wants a play state"},
      {"{\"wait_state\": []}", "at least one play state"},
      {"{\"when\": \"draw\"}", "when wants \"do\""},
      {"{\"repeat\": 2, \"do\": [{\"fly\": 1}]}", "no known verb"},
      {"{\"repeat\": 2, \"until_scene\": 3, \"do\": []}", "\"until_scene\" wants a scene name"},
      {"{\"wait\": 1, \"until_scene\": \"SceneResult\"}", "wait takes no \"until_scene\""},
      {"{\"drag\": [[0.5, 1.5]]}", "x and y from 0 to 1"},
      {"{\"drag\": []}", "wants a list of [x, y]"},
      {"{\"finish\": false}", "finish wants true"},
      {"{\"wait\": \"soon\"}", "wait wants seconds"},
      {"{\"title\": \"party\"}", "title wants one of online, draw, quiz, name, inspect"},
      {"{\"name_ok\": 1}", "name_ok wants true"},
      {"{\"result\": \"again\"}", "result wants one of retry, quit"},
      {"{\"verdict\": \"maybe\"}", "verdict wants one of accept, like, reject, skip"},
  };
  for (const Case& c : cases) {
    auto parsed = ParseScript(std::string("{\"wait\": 1}\n") + c.line + "\n");
    ASSERT_FALSE(parsed) << c.line;
    // rfind from position 0 can match only at the start, so this asks that the message begins with
    // the line's number.
    EXPECT_EQ(parsed.Message().rfind("line 2: ", 0), 0u) << c.line << " -> " << parsed.Message();
    EXPECT_NE(parsed.Message().find(c.why), std::string::npos) << c.line << " -> " << parsed.Message();
  }
}

}  // namespace
}  // namespace quibbo::script
