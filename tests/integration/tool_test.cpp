// quibbo-tool as operators run it: the real binary, its output and exit codes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/png_reader.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace quibbo {
namespace {

using quibbo::testing::ProgramResult;
using quibbo::testing::RunProgram;
using quibbo::testing::TempDir;

// Runs the real binary once and waits for it. The input text is what the tool reads on its
// standard input when an argument is "-".
ProgramResult Tool(const std::vector<std::string>& args, const std::string& input = "") {
  return RunProgram(QUIBBO_TOOL_BIN, args, input);
}

// The temporary stream closes at the end of the statement, so the file is complete before any tool
// run reads it.
void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Each argument is followed by a space, the last one too. Besides the failure messages, the render
// test uses this to write its plain word file.
std::string Joined(const std::vector<std::string>& args) {
  std::string text;
  for (const auto& a : args) text += a + " ";
  return text;
}

struct Expect {
  std::vector<std::string> args;
  std::string out;
};

// Output must match to the byte and standard error must be empty, so a stray warning fails a case
// even when its result is right.
void CheckOutputs(const std::vector<Expect>& cases) {
  for (const auto& c : cases) {
    ProgramResult r = Tool(c.args);
    EXPECT_EQ(r.exitCode, 0) << Joined(c.args) << "\n" << r.err;
    EXPECT_EQ(r.out, c.out) << Joined(c.args);
    EXPECT_EQ(r.err, "") << Joined(c.args);
  }
}

TEST(ToolRand, PrintsDrawsInOrder) {
  // The arguments are the starting state, the number of rolls to skip and the draws to print. Each
  // draw first steps the state to state * 573 + 1893 in 32 bits. From state 0, I:0:10 gives 1893
  // >> 8 = 7. I:5:5 has an empty span, so no remainder is taken and the result is 5 + 7 = 12.
  // I:1:0 has a span of -1, and 7 rem -1 = 0 leaves 1.
  CheckOutputs({
      // From state 0: 1893 >> 16 = 0, then 1086582 >> 8 = 4244, rem 10 = 4.
      {{"rand", "0", "0", "I", "I:0:10"}, "0\n4\n"},
      {{"rand", "0", "0", "I:0:10"}, "7\n"},
      {{"rand", "0", "0", "I:5:5"}, "12\n"},
      {{"rand", "0", "0", "I:1:0"}, "1\n"},
      // FU: 0 * k; FS: 1086582 >> 16 = 16, 16k * 2 - 1; Sign: bit 17 of the third state is clear.
      {{"rand", "0", "0", "FU", "FS", "Sign"}, "0\n-0.999511719\n-1\n"},
      {{"rand", "123456789", "30", "I", "I:0:10", "FU", "FS", "Sign", "UV2", "UV3", "I:-50:50", "F:-3.5:7.25",
        "Bool:0.5"},
       "63796\n5\n0.925993741\n0.181963801\n-1\n0.718136489 0.695902348\n"
       "0.654890299 0.354196906 -0.667580128\n47\n-0.44174099\ntrue\n"},
      {{"rand", "-1", "0", "I"}, "0\n"},          // -1*573 + 1893 = 1320
      {{"rand", "4294967295", "0", "I"}, "0\n"},  // the same 32 bits as -1
      {{"rand", "0", "255", "I"}, "33994\n"},     // state 865879735 after 255 rolls, one more step
  });
}

TEST(ToolStrokes, DecodesWords) {
  // A word packs time << 20 | x << 10 | y. For 27240497 the time is 25, which leaves 1026097 =
  // 1002 * 1024 + 49, so x is 1002 and y is 49. The named x values from 1002 up are controls,
  // while 499 or 999 is an ordinary coordinate and prints None.
  CheckOutputs({
      {{"strokes", "decode", "27240497", "26725625", "29334528", "29338624"},
       "25 1002 49 Init\n25 499 249 None\n27 999 0 None\n27 1003 0 EndOL\n"},
      {{"strokes", "decode", "42971136", "53457920", "630193152"},
       "40 1004 0 Undo\n50 1005 0 Clear\n600 1023 0 Terminate\n"},
      // 1010 is a control value without a name; -1 has every bit set; 2^31 is time 2048.
      {{"strokes", "decode", "1034240", "-1", "2147483648", "-2147483648"},
       "0 1010 0 1010\n4095 1023 1023 Terminate\n2048 0 0 None\n2048 0 0 None\n"},
  });
}

TEST(ToolStrokes, SplitsIntoLines) {
  // A stroke ends with its EndOL word, here 29338624, and an Undo word makes a line of its own. A
  // stroke without its end prints nothing. The word printed for --missing is 1023 << 10 = 1047552,
  // a Terminate at time 0.
  CheckOutputs({
      {{"strokes", "split", "27240497", "26725625", "29334528", "29338624", "42971136"},
       "27240497 26725625 29334528 29338624\n42971136\n"},
      {{"strokes", "split", "27240497", "26725625"}, ""},
      {{"strokes", "split"}, ""},
      {{"strokes", "split", "--missing"}, "1047552\n"},
  });
  // With "-" the words come from standard input, where spaces, tabs and newlines all separate
  // them. Line breaks in the input have no bearing on how strokes are split.
  ProgramResult piped = Tool({"strokes", "split", "-"}, "27240497 26725625\n29334528\t29338624\n  42971136\n");
  EXPECT_EQ(piped.exitCode, 0) << piped.err;
  EXPECT_EQ(piped.out, "27240497 26725625 29334528 29338624\n42971136\n");
}

TEST(ToolKana, AppliesBothOperations) {
  // Hiragana converts the katakana and lets the long vowel mark, the space and Latin letters
  // through. Limited converts nothing: it drops the kanji, the space and the digit and keeps the
  // katakana.
  CheckOutputs({
      {{"kana", "hiragana", "ラーメン abc"}, "らーめん abc\n"},
      {{"kana", "hiragana", "ネコ"}, "ねこ\n"},
      {{"kana", "limited", "ネコ猫 2"}, "ネコ\n"},
  });
}

TEST(ToolSave, ReadsAndWritesTheRealStore) {
  TempDir dir;
  // Every call is a new process on the same folder, so a value that comes back has been through
  // the file.
  auto save = [&](std::vector<std::string> args) {
    args.insert(args.begin(), {"save", "--data-dir", dir.Path()});
    return Tool(args);
  };
  EXPECT_EQ(save({"show"}).out, "{\"keys\":[],\"values\":[]}\n");
  EXPECT_EQ(save({"set", "name", "ねこ\"太郎"}).exitCode, 0);
  // Adding to a key that does not exist counts from 0, and the result may go below zero: 0 + 2 =
  // 2, then 2 - 5 = -3.
  EXPECT_EQ(save({"add", "turns", "2"}).out, "2\n");
  EXPECT_EQ(save({"add", "turns", "-5"}).out, "-3\n");
  EXPECT_EQ(save({"get", "name"}).out, "ねこ\"太郎\n");
  // Keys and values are parallel arrays, and numbers are held as text, hence the quotes around -3.
  EXPECT_EQ(save({"show"}).out, "{\"keys\":[\"name\",\"turns\"],\"values\":[\"ねこ\\\"太郎\",\"-3\"]}\n");
  EXPECT_TRUE(std::filesystem::exists(dir.File("Quibbo.Quibbo.data.json")));
  // The account password is a secret: `show` masks it.
  EXPECT_EQ(save({"set", "ncpass", "s3cret"}).exitCode, 0);
  EXPECT_EQ(save({"show"}).out.find("s3cret"), std::string::npos);

  // A key that is absent exits with 1 and prints nothing on standard output, so a script can tell
  // it from an empty value and from a usage error, which is 2.
  ProgramResult absent = save({"get", "nothing"});
  EXPECT_EQ(absent.exitCode, 1);
  EXPECT_EQ(absent.out, "");
  EXPECT_NE(absent.err, "");

  // Another data folder has its own install id, so its own file and values.
  TempDir other;
  EXPECT_EQ(Tool({"save", "--data-dir", other.Path(), "show"}).out, "{\"keys\":[],\"values\":[]}\n");
}

// A doodle record and the same words as a plain file give the same picture:
// the red stroke across the middle stays, the blue one is undone.
TEST(ToolRender, ReplaysADoodleOntoTheCanvas) {
  TempDir dir;
  // Shifts bind tighter than |, so the three fields need no brackets. word(10, 1002, 18) is
  // 10485760 + 1026048 + 18 = 11511826.
  auto word = [](int sec10, int x, int y) { return std::to_string(sec10 << 20 | x << 10 | y); };
  // The first stroke runs level at y 499 from x 100 to 900, the second upright at x 499 from y 100
  // to 900, and the Undo takes back the second. Six words, five words, the Undo and the Terminate
  // make the 13 words in 4 lines that the tool reports.
  std::vector<std::string> words = {word(10, 1002, 1 * 16 + 2), word(10, 100, 499), word(11, 500, 499),
                                    word(12, 900, 499),         word(12, 900, 499), word(12, 1003, 0),
                                    word(20, 1002, 2 * 16 + 2), word(20, 499, 100), word(21, 499, 900),
                                    word(21, 499, 900),         word(21, 1003, 0),  word(30, 1004, 0),
                                    word(40, 1023, 0)};
  std::string list;
  // The separator goes before every word but the first, because JSON allows no comma after the
  // last element.
  for (const auto& w : words) list += (list.empty() ? "" : ", ") + w;
  WriteFile(dir.File("doodle.json"), "{\"objectId\": \"d1\", \"title\": \"ねこ\", \"dataList\": [" + list + "]}");
  WriteFile(dir.File("words.txt"), Joined(words));

  for (const char* in : {"doodle.json", "words.txt"}) {
    ProgramResult r = Tool(
        {"render", "--in", dir.File(in), "--out", dir.File(std::string(in) + ".png"), "--size", "410"});
    ASSERT_EQ(r.exitCode, 0) << in << "\n" << r.err;
    EXPECT_NE(r.out.find("lines 4 words 13"), std::string::npos) << r.out;
    auto image = testing::ReadPng(dir.File(std::string(in) + ".png"));
    ASSERT_TRUE(image) << in;
    EXPECT_EQ(image->Width(), 410);
    EXPECT_EQ(image->Height(), 360) << "the canvas's shape";
    // The first pixel is the middle of the picture, where both strokes crossed, so red there also
    // shows that the undo brought back what the blue had covered. The second lies on the upright
    // stroke well away from the level one, so it must be plain paper again.
    engine::Color32 red = image->Get(205, 180), blueWas = image->Get(205, 60);
    EXPECT_GT(red.r, 200);
    EXPECT_LT(red.g, 60) << in << ": the red stroke";
    EXPECT_GT(blueWas.r, 200) << in << ": paper where the undone stroke was";
    EXPECT_GT(blueWas.g, 200);
  }
  EXPECT_EQ(Tool({"render", "--in", dir.File("missing.json"), "--out", dir.File("x.png")}).exitCode, 1);
  // The reported position counts from 1: the text "two" is the second element.
  WriteFile(dir.File("bad.json"), "{\"dataList\": [1, \"two\"]}");
  ProgramResult bad = Tool({"render", "--in", dir.File("bad.json"), "--out", dir.File("x.png")});
  EXPECT_EQ(bad.exitCode, 1);
  EXPECT_NE(bad.err.find("dataList element 2"), std::string::npos) << bad.err;
}

TEST(Tool, BadArgumentsGiveOneLineAndExitTwo) {
  TempDir dir;
  // The two large rand states lie one past either end of what 32 bits can hold, signed or
  // unsigned, and a skip of 256 is one past the highest allowed, 255.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"bogus"},
      {"rand"},
      {"rand", "x", "0", "I"},
      {"rand", "4294967296", "0", "I"},
      {"rand", "-2147483649", "0", "I"},
      {"rand", "0", "256", "I"},
      {"rand", "0", "-1", "I"},
      {"rand", "0", "0", "Q"},
      {"rand", "0", "0", "I:1"},
      {"rand", "0", "0", "I:1:x"},
      {"rand", "0", "0", "F:0:nan"},
      {"rand", "0", "0", "Bool"},
      {"rand", "0", "0", "FU:1"},
      {"strokes"},
      {"strokes", "bogus"},
      {"strokes", "decode"},
      {"strokes", "decode", "12", "1.5"},
      {"strokes", "split", "--missing", "5"},
      {"kana", "katakana", "x"},
      {"save", "--data-dir", dir.Path()},
      {"save", "--data-dir", dir.Path(), "add", "turns", "two"},
      {"save", "--data-dir", dir.Path(), "set", "", "x"},
  };
  for (const auto& args : cases) {
    ProgramResult r = Tool(args);
    EXPECT_EQ(r.exitCode, 2) << Joined(args) << "\n" << r.err;
    EXPECT_EQ(r.out, "") << Joined(args);
    // This has to stop the case: on an empty string find returns npos and size() - 1 wraps to the
    // same value, so the next check would pass.
    ASSERT_FALSE(r.err.empty()) << Joined(args);
    // The first newline must also be the last character, which means exactly one line and that it
    // is ended.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << Joined(args) << ": one line, got\n" << r.err;
  }
  // No partial output before a bad expression.
  EXPECT_EQ(Tool({"rand", "0", "0", "I", "Q"}).out, "");
}

TEST(Tool, HelpAtEveryLevel) {
  const std::vector<std::vector<std::string>> cases = {
      {"--help"},
      {"rand", "--help"},
      {"strokes", "--help"},
      {"strokes", "decode", "--help"},
      {"strokes", "split", "--help"},
      {"kana", "--help"},
      {"kana", "hiragana", "--help"},
      {"kana", "limited", "--help"},
      {"save", "--help"},
      {"save", "get", "--help"},
      {"save", "set", "--help"},
      {"save", "add", "--help"},
      {"save", "show", "--help"},
  };
  // Help wins over missing arguments: "rand" alone exits with 2, yet "rand --help" exits with 0
  // and prints to standard output.
  for (const auto& args : cases) {
    ProgramResult r = Tool(args);
    EXPECT_EQ(r.exitCode, 0) << Joined(args);
    EXPECT_NE(r.out.find("Usage:"), std::string::npos) << Joined(args) << "\n" << r.out;
  }
}

}  // namespace
}  // namespace quibbo
