// quibbo-tool theme and answers: what an operator sees for a room's turn, from a
// remote configuration file.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/config_file.h"
#include "support/temp_dir.h"

namespace quibbo::testing {
namespace {

// Runs the tool binary through the shell and compares its exit code and printed lines with known
// turns. The fixture writes this configuration to a temporary file, and its Run passes the
// arguments to RunTool, which collects both output streams. The expected words depend on the order
// of the lists here, so inserting or moving an entry changes the results. Inside the raw string,
// \r\n remains a JSON escape and becomes a real line break within ThemeList when parsed.
constexpr const char* kConfig = R"({"RateAdjective": 0.3, "ThemeTheme": 0.3,
  "ThemeList": "ネコ,いぬ,うさぎ,ぞう,きりん,ライオン,パンダ,さる,ぶた,うし,うま,ひつじ,ペンギン,カエル,へび,かめ,さかな,タコ,イカ,カニ,\r\nクジラ,イルカ,サメ,とんぼ,ラーメン,すし,おにぎり,カレー,ピザ,ケーキ,りんご,バナナ,でんしゃ,バス,ふね,ロケット,かさ,とけい,めがね,ぼうし",
  "AdjectiveList": "おおきな, ちいさな, ねむい, おこった, あかい, あおい, ながい, まるい, かわいい, こわい, はやい, つよい"})";

struct ToolRun {
  // Stays -1 if the pipe cannot be opened or the command does not end by a normal exit.
  int exitCode = -1;
  std::vector<std::string> lines;  // standard output
  std::string all;                 // standard output and error
};

// Keeps spaces and empty arguments intact through the shell, as the empty --adjects need. The
// argument itself must not contain a single quote.
std::string Quote(const std::string& arg) { return "'" + arg + "'"; }

ToolRun RunTool(const std::vector<std::string>& args, const std::string& errFile) {
  std::string command = QUIBBO_TOOL_BIN;
  for (const auto& a : args) command += " " + Quote(a);
  // popen reads standard output only, so errors go to a file that is read back afterwards.
  command += " 2>" + errFile;
  ToolRun run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  std::string out;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  int status = ::pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::size_t start = 0;
  // Empty lines are kept, since a missing adjective prints as one. Text after the last newline is
  // not added to `lines` but does appear in `all`.
  for (std::size_t nl; (nl = out.find('\n', start)) != std::string::npos; start = nl + 1) {
    run.lines.push_back(out.substr(start, nl - start));
  }
  // Opened after pclose has waited for the command, so the error text is complete. It follows the
  // standard output in `all`, whatever order the two were written in.
  FILE* err = std::fopen(errFile.c_str(), "r");
  run.all = out;
  if (err) {
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, err)) run.all.append(buffer, n);
    std::fclose(err);
  }
  return run;
}

struct ThemeToolTest : ::testing::Test {
  TempDir dir;
  std::string config = dir.File("remote-config.json");
  ThemeToolTest() { WriteConfigFile(config, kConfig); }
  // Each run overwrites the same error file, so runs within a test must follow one another.
  ToolRun Run(std::vector<std::string> args) { return RunTool(args, dir.File("stderr.txt")); }
};

TEST_F(ThemeToolTest, ThemePrintsTheWholeTurn) {
  struct Case {
    std::string prev, seed;
    std::vector<std::string> lines;
  };
  // Ten lines a turn: theme index and word, adjective index, three adjectives, then four answers
  // with the right one first. Indexes count from 0, so 15 is かめ, and -1 means no adjective. In the
  // last case 39 points into ThemeList: ぼうし becomes ぼうしの.
  const Case cases[] = {
      {"-1", "123456789", {"15", "かめ", "-1", "", "", "", "かめ", "カニ", "とけい", "パンダ"}},
      {"38",
       "-987654321",
       {"1", "いぬ", "2", "ねむい", "まるい", "はやい", "ねむいいぬ", "ねむいケーキ", "まるいいぬ",
        "まるいケーキ"}},
      // The unsigned spelling of the same 32 bits.
      {"38",
       "3307312975",
       {"1", "いぬ", "2", "ねむい", "まるい", "はやい", "ねむいいぬ", "ねむいケーキ", "まるいいぬ",
        "まるいケーキ"}},
      {"-1",
       "175218",
       {"27", "カレー", "39", "ぼうしの", "ネコの", "", "ぼうしのカレー", "ぼうしのペンギン", "カレー",
        "ペンギン"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("prev " + c.prev + " seed " + c.seed);
    auto run = Run({"theme", "--config", config, "--prev", c.prev, "--seed", c.seed});
    EXPECT_EQ(run.exitCode, 0) << run.all;
    EXPECT_EQ(run.lines, c.lines) << run.all;
  }
}

TEST_F(ThemeToolTest, AnswersAgreeWithTheMastersTurn) {
  // Theme 34 is ふね and adjective 5 is あおい, which together make the first answer.
  auto run = Run({"answers", "--config", config, "--seed", "301922", "--theme-id", "34", "--adjective-id", "5",
                  "--adjects", "あおい", "ながい", "ねむい"});
  EXPECT_EQ(run.exitCode, 0) << run.all;
  EXPECT_EQ(run.lines, (std::vector<std::string>{"あおいふね", "ながいふね", "あおいぞう", "ねむいさかなりんご"}));

  // With both indexes at -1 the right answer is the word given by --theme, which need not be in
  // the list.
  auto recorded = Run({"answers", "--config", config, "--seed", "555", "--theme-id", "-1", "--adjective-id", "-1",
                       "--adjects", "", "", "", "--theme", "ユニコーン"});
  EXPECT_EQ(recorded.exitCode, 0) << recorded.all;
  EXPECT_EQ(recorded.lines, (std::vector<std::string>{"ユニコーン", "うま", "かめ", "めがね"}));
}

TEST_F(ThemeToolTest, BadInputsFailWithAReason) {
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    const char* mentions;
  };
  WriteConfigFile(dir.File("broken.json"), "{\"ThemeList\": ");
  // Exit code 1 stands for a file that cannot be used, 2 for wrong arguments. The last case gives
  // one adjective where three are expected.
  const Case cases[] = {
      {{"theme", "--config", dir.File("missing.json"), "--seed", "1"}, 1, "cannot read"},
      {{"theme", "--config", dir.File("broken.json"), "--seed", "1"}, 1, "broken.json"},
      {{"theme", "--config", config, "--seed", "soon"}, 2, "--seed"},
      {{"theme", "--config", config}, 2, "--seed"},
      {{"answers", "--config", config, "--seed", "1", "--theme-id", "0", "--adjective-id", "0", "--adjects", "a"},
       2,
       "--adjects"},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const auto& a : c.args) shown += a + " ";
    auto run = Run(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << shown << "\n" << run.all;
    EXPECT_NE(run.all.find(c.mentions), std::string::npos) << shown << "\n" << run.all;
  }
}

TEST_F(ThemeToolTest, TheShippedConfigurationIsTheDefault) {
  auto run = Run({"theme", "--seed", "42"});
  EXPECT_EQ(run.exitCode, 0) << run.all;
  // Stops the test before the fixed indexes below could run past a shorter output.
  ASSERT_EQ(run.lines.size(), 10u) << run.all;
  EXPECT_NE(run.lines[6].find(run.lines[1]), std::string::npos) << run.all;  // the right answer holds the theme
}

}  // namespace
}  // namespace quibbo::testing
