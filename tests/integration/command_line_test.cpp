// The three programs at the command line: a bad option is one line on standard
// error and status 2, --help and --version answer on standard output, and the
// defaults (data folder, shipped configuration) come from the user and the
// program's own place, not from where the build ran.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace quibbo {
namespace {

using quibbo::testing::ProgramResult;
using quibbo::testing::RunProgram;
using quibbo::testing::TempDir;

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

std::string Shown(const char* program, const std::vector<std::string>& args) {
  std::string text = program;
  for (const auto& a : args) text += " " + a;
  return text;
}

// Sets an environment variable for the programs this test starts, and puts it back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) previous_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (previous_.empty()) {
      ::unsetenv(name_);
    } else {
      ::setenv(name_, previous_.c_str(), 1);
    }
  }

 private:
  const char* name_;
  std::string previous_;
};

TEST(CommandLine, EveryProgramAnswersAlike) {
  struct Case {
    const char* program;
    std::vector<std::string> args;
    int exitCode;
    std::string firstLine;  // a prefix: of standard error on failure, else of standard output
  };
  const std::string version = QUIBBO_VERSION;
  const Case cases[] = {
      {QUIBBO_BIN, {"--bogus"}, 2, "quibbo: The following argument was not expected: --bogus"},
      {QUIBBO_BIN, {"--frames", "-3"}, 2, "quibbo: --frames: must not be negative"},
      {QUIBBO_BIN, {"--language", "fr"}, 2, "quibbo: --language: "},
      {QUIBBO_BIN, {"--headless", "--scene", "Nope"}, 2, "quibbo: unknown scene \"Nope\" (scenes: SceneGallery, "},
      {QUIBBO_BIN,
       {"--headless", "--screenshot", "shot.png"},
       2,
       "quibbo: --screenshot with --headless needs --frames N or --script"},
      {QUIBBO_BIN, {"--version"}, 0, version},
      {QUIBBO_BIN, {"--help"}, 0, "Quibbo: a draw-and-guess party game"},
      {QUIBBO_SERVER_BIN, {"--bogus"}, 2, "quibbo-server: The following argument was not expected: --bogus"},
      {QUIBBO_SERVER_BIN, {"--threads", "0"}, 2, "quibbo-server: --threads: Value 0 not in range 1 to 256"},
      {QUIBBO_SERVER_BIN, {"--listen"}, 2, "quibbo-server: --listen: "},
      {QUIBBO_SERVER_BIN, {"--version"}, 0, version},
      {QUIBBO_SERVER_BIN, {"--help"}, 0, "quibbo-server: the backend, rooms and remote configuration"},
      {QUIBBO_TOOL_BIN, {"--version"}, 0, version},
      {QUIBBO_TOOL_BIN, {"--bogus"}, 2, "quibbo-tool: unknown command \"--bogus\" for quibbo-tool ("},
      {QUIBBO_TOOL_BIN,
       {"answers", "--seed", "1", "--theme-id", "9999", "--adjective-id", "0", "--adjects", "a", "b", "c"},
       1,
       "quibbo-tool: --theme-id 9999 is outside the theme list ("},
  };
  for (const auto& c : cases) {
    ProgramResult r = RunProgram(c.program, c.args);
    std::string shown = Shown(c.program, c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << shown << "\n" << r.out << r.err;
    const std::string& answer = c.exitCode == 0 ? r.out : r.err;
    EXPECT_EQ(FirstLine(answer).rfind(c.firstLine, 0), 0u) << shown << "\nfirst line: " << FirstLine(answer);
    if (c.exitCode != 0) {
      EXPECT_EQ(r.err, FirstLine(r.err) + "\n") << shown << ": one line, nothing before or after it";
      EXPECT_EQ(r.out, "") << shown;
    }
  }
}

TEST(CommandLine, GameHelpAndSceneErrorNameEveryScene) {
  ProgramResult help = RunProgram(QUIBBO_BIN, {"--help"});
  ProgramResult unknown = RunProgram(QUIBBO_BIN, {"--headless", "--scene", "Nope"});
  for (const char* scene : {"SceneTitle", "SceneGallery", "ScenePreviewMessage", "ScenePreviewNetError"}) {
    EXPECT_NE(help.out.find(scene), std::string::npos) << scene << "\n" << help.out;
    EXPECT_NE(unknown.err.find(scene), std::string::npos) << scene << "\n" << unknown.err;
  }
}

TEST(CommandLine, ServerKeepsItsDataInThePerUserFolder) {
  TempDir home;
  ScopedEnv xdg("XDG_DATA_HOME", home.Path());
  const std::string folder = home.File("quibbo-server");
  ProgramResult help = RunProgram(QUIBBO_SERVER_BIN, {"--help"});
  EXPECT_NE(help.out.find("--data-dir TEXT=" + folder), std::string::npos) << help.out;
  // A storage command opens the default storage without serving.
  ProgramResult grant = RunProgram(QUIBBO_SERVER_BIN, {"--grant-moderator", "nobody"});
  EXPECT_NE(grant.exitCode, 0) << grant.out << grant.err;  // no such user
  EXPECT_TRUE(std::filesystem::exists(folder + "/backend.db")) << grant.err;
}

TEST(CommandLine, ShippedConfigurationIsFoundFromTheProgram) {
  std::filesystem::path shipped = std::filesystem::path(QUIBBO_SOURCE_DIR) / "assets" / "remote-config.json";
  ProgramResult help = RunProgram(QUIBBO_SERVER_BIN, {"--help"});
  EXPECT_NE(help.out.find("--remote-config TEXT=" + std::filesystem::canonical(shipped).string()), std::string::npos)
      << help.out;
  ProgramResult tool = RunProgram(QUIBBO_TOOL_BIN, {"answers", "--help"});
  EXPECT_NE(tool.out.find(std::filesystem::canonical(shipped).string()), std::string::npos) << tool.out;
}

// With a window (offscreen) the game probes the real sound drivers; on a machine
// without a card that used to print the audio library's own lines first.
TEST(CommandLine, SoundDriverLinesStayOutOfTheGameOutput) {
  TempDir dir;
  ScopedEnv video("SDL_VIDEODRIVER", "offscreen");
  // The offscreen driver's graphics libraries keep allocations until the process ends; in the sanitizer
  // build that would fail the run for something this test is not about.
  const char* asan = std::getenv("ASAN_OPTIONS");
  ScopedEnv leaks("ASAN_OPTIONS", std::string(asan ? asan : "") + ":detect_leaks=0");
  ProgramResult r = RunProgram(QUIBBO_BIN, {"--frames", "2", "--software", "--mute", "--data-dir", dir.Path(),
                                            "--server", "http://127.0.0.1:1"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  std::size_t start = 0;
  while (start < r.err.size()) {
    std::size_t end = r.err.find('\n', start);
    std::string line = r.err.substr(start, end - start);
    EXPECT_EQ(line.rfind("[", 0), 0u) << "a line not from the game's log: " << line;
    start = end == std::string::npos ? r.err.size() : end + 1;
  }
}

}  // namespace
}  // namespace quibbo
