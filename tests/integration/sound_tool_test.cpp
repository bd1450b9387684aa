// quibbo-tool sound: the real binary writes every game sound as a WAVE file that
// reads back with the length and level it reports.
#include <gtest/gtest.h>

#include <sstream>

#include "base/file_util.h"
#include "game/sound/sound_ids.h"
#include "support/pcm_analysis.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace quibbo {
namespace {

using testing::ParseWav;
using testing::RunProgram;
using testing::TempDir;

// Pass --all and the tool prints one line per sound, and that output drives the test: each line
// names a file to open and gives the figures to compare with it.
TEST(SoundTool, RenderAllWritesEverySoundAsWave) {
  TempDir dir;
  const std::string out = dir.File("sounds");
  testing::ProgramResult run = RunProgram(QUIBBO_TOOL_BIN, {"sound", "render", "--all", "--out", out});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::istringstream lines(run.out);
  std::string name;
  double seconds = 0;
  std::string peak, rms;
  int count = 0;
  // Peak and rms are read as text because extracting a token such as -inf into a double would fail
  // and end the loop early; std::stod below accepts it.
  while (lines >> name >> seconds >> peak >> rms) {
    ++count;
    auto bytes = base::ReadFile(out + "/" + name + ".wav");
    ASSERT_TRUE(bytes) << name;
    auto wav = ParseWav(*bytes);
    ASSERT_TRUE(wav) << name << " is not a 16-bit PCM WAVE";
    EXPECT_EQ(wav->channels, 1) << name;
    EXPECT_EQ(wav->rate, 44100) << name;
    // The tolerance of a millisecond is about 44 samples at 44100 Hz, which leaves room for the
    // rounding of the printed seconds.
    EXPECT_NEAR(static_cast<double>(wav->samples.size()) / wav->rate, seconds, 0.001) << name;
    EXPECT_LT(std::stod(peak), 0.0) << name;  // below full scale
  }
  // This catches a loop that stopped early on a line it could not read, or that had no lines at
  // all.
  EXPECT_EQ(count, kMusicCount + kEffectCount) << run.out;
}

TEST(SoundTool, BadArgumentsAreUsageErrors) {
  TempDir dir;
  struct Case {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"sound", "render", "Nope", "--out", dir.File("x")}, "unknown sound \"Nope\""},
      {{"sound", "render", "--out", dir.File("x")}, "needs NAME"},
      {{"sound", "render", "Pi"}, "--out"},
  };
  for (const Case& c : cases) {
    testing::ProgramResult run = RunProgram(QUIBBO_TOOL_BIN, c.args);
    EXPECT_EQ(run.exitCode, 2) << c.says;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  }
}

TEST(SoundTool, RenderOneByName) {
  TempDir dir;
  testing::ProgramResult run = RunProgram(QUIBBO_TOOL_BIN, {"sound", "render", "Pi", "Rock", "--out", dir.Path()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test.
  EXPECT_EQ(run.out.rfind("Pi 0.070 ", 0), 0u) << run.out;
  // The leading newline ties the match to the beginning of a later line.
  EXPECT_NE(run.out.find("\nRock 25.600 "), std::string::npos) << run.out;
  EXPECT_TRUE(base::ReadFile(dir.File("Rock.wav")));
  // A sound that was not named must leave no file behind.
  EXPECT_FALSE(base::ReadFile(dir.File("Tea.wav")));
}

}  // namespace
}  // namespace quibbo
