// `quibbo --headless --script FILE` against the real scenes: taps close the
// real panels, a drag draws on the gallery's canvas, the title is waited for;
// a failed action, a script the game cuts short and a malformed file each end
// the program with their own exit code and a line saying why.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/png_reader.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace quibbo {
namespace {

// Runs the game on `scene` with `script`; frames capped so that a lost wait still ends.
testing::ProgramResult RunScript(const testing::TempDir& dir, const std::string& scene, const std::string& script,
                                 std::vector<std::string> extra = {}) {
  std::string path = dir.File("script.jsonl");
  std::ofstream(path, std::ios::trunc) << script;
  std::vector<std::string> args = {"--headless", "--fast",     "--scene",        scene,      "--script",
                                   path,         "--data-dir", dir.File("data"), "--server", "http://127.0.0.1:9"};
  if (std::find(extra.begin(), extra.end(), "--frames") == extra.end())
    extra.insert(extra.end(), {"--frames", "1200"});
  args.insert(args.end(), extra.begin(), extra.end());
  return testing::RunProgram(QUIBBO_BIN, args);
}

TEST(ScriptScenes, TapsReachThePanelsButtons) {
  struct Case {
    const char* scene;
    const char* tap;
    const char* gone;  // the button the closed panel took away
  } cases[] = {
      {"ScenePreviewMessage", R"({"tap": "ButtonAction"})", "ButtonAction"},
      {"ScenePreviewYesNo", R"({"tap_text": "あとにする"})", "ButtonOk"},
      {"ScenePreviewYesNo", R"({"tap": "ButtonOk"})", "ButtonNo"},
  };
  for (const Case& c : cases) {
    testing::TempDir dir;
    std::string opened = std::string(R"({"wait_scene": ")") + c.scene + "\", \"timeout\": 2}\n" + R"({"tap": ")" +
                         c.gone + "\", \"timeout\": 0}\n";
    // Before the tap the other button is there...
    testing::ProgramResult before = RunScript(dir, c.scene, opened + "{\"quit\": true}\n");
    // ... the tap (a press, then a lift in the next frame) closes the panel ...
    testing::ProgramResult tapped = RunScript(dir, c.scene,
                                              std::string(c.tap) + "\n{\"wait\": 1}\n{\"quit\": true}\n");
    // ... after which it is gone.
    testing::ProgramResult after = RunScript(dir, c.scene,
                                             std::string(c.tap) + "\n{\"wait\": 1}\n{\"tap\": \"" + c.gone +
                                                 "\", \"timeout\": 1}\n");
    EXPECT_EQ(before.exitCode, 0) << c.scene << " " << c.gone << "\n" << before.err;
    EXPECT_EQ(tapped.exitCode, 0) << c.scene << " " << c.tap << "\n" << tapped.err;
    EXPECT_EQ(after.exitCode, 3) << c.scene << " " << c.tap << "\n" << after.err;
    EXPECT_NE(after.err.find(std::string("script failed: line 3 tap \"") + c.gone + "\": no shown object"),
              std::string::npos)
        << after.err;
  }
}

// Every play verb finds its button by the panels' real object names and a finger reaches it.
TEST(ScriptScenes, PlayVerbsReachThePanelsButtons) {
  struct Case {
    const char* scene;
    const char* script;
  } cases[] = {
      {"ScenePreviewDraw",
       "{\"color\": 12}\n{\"color\": 0}\n{\"pen\": true}\n{\"drag\": [[0.1, 0.5], [0.9, 0.5]]}\n"
       "{\"undo\": true}\n{\"clear\": true}\n{\"finish\": true}\n"},
      {"ScenePreviewQuiz", "{\"chat\": 9}\n{\"like\": true}\n{\"report\": 2}\n{\"answer\": \"wrong\"}\n"},
      {"ScenePreviewQuiz", "{\"chat\": 0}\n{\"giveup\": true}\n"},
  };
  for (const Case& c : cases) {
    testing::TempDir dir;
    std::string script = std::string("{\"wait\": 0.5}\n") + c.script + "{\"quit\": true}\n";
    testing::ProgramResult run = RunScript(dir, c.scene, script);
    EXPECT_EQ(run.exitCode, 0) << c.scene << "\n" << c.script << run.err;
  }
}

TEST(ScriptScenes, DragDrawsOnTheGalleryCanvas) {
  auto shoot = [](const testing::TempDir& dir, const std::string& script, std::vector<std::string> extra) {
    std::string shot = dir.File("shot.png");
    extra.insert(extra.end(), {"--screenshot", shot});
    testing::ProgramResult run = RunScript(dir, "SceneGallery", script, extra);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return testing::ReadPng(shot);
  };
  testing::TempDir plainDir, drawnDir;
  auto plain = shoot(plainDir, "{\"wait\": 0.1}\n", {"--frames", "90"});
  // Pictured as the script quits, long before the run's cap of frames.
  auto drawn = shoot(drawnDir,
                     "{\"wait\": 0.1}\n"
                     R"({"drag": [[0.05, 0.5], [0.95, 0.5]], "seconds": 0.5, "on": "DrawingCanvas"})"
                     "\n{\"quit\": true}\n",
                     {});
  ASSERT_TRUE(plain && drawn);
  // Along the canvas's middle row (design y 196, at this window's half scale) the stroke is dark ink
  // from side to side; confetti falls elsewhere at random, so only this row is compared.
  auto inkAcross = [](const engine::Image& image) {
    int y = image.Height() / 2 - 196 / 2, ink = 0;
    for (int x = 0; x < image.Width(); ++x) {
      engine::Color32 p = image.Get(x, y);
      if (p.r < 90 && p.g < 90 && p.b < 90) ++ink;
    }
    return ink;
  };
  EXPECT_LT(inkAcross(*plain), plain->Width() / 4);
  EXPECT_GT(inkAcross(*drawn), plain->Width() * 3 / 4) << "the stroke crosses most of the canvas";
}

TEST(ScriptScenes, ExitCodesForFailuresCutsAndBadFiles) {
  struct Case {
    const char* script;
    std::vector<std::string> extra;
    int exitCode;
    const char* line;
  } cases[] = {
      {"{\"wait_scene\": \"SceneTitle\", \"timeout\": 5}\n{\"wait\": 0.5}\n{\"quit\": true}\n",
       {},
       0,
       "script: line 3 quit true"},
      {"{\"wait_scene\": \"ScenePlay\", \"timeout\": 0.5}\n",
       {},
       3,
       "script failed: line 1 wait_scene \"ScenePlay\": still in SceneTitle"},
      {"{\"wait\": 100}\n", {"--frames", "10"}, 3, "script failed: line 1 wait 100: the game stopped before"},
      {"{\"wait\": 1}\n{\"tap\": }\n", {}, 2, "line 2: not JSON"},
      {"{\"color\": 20}\n", {}, 2, "line 1: color wants a whole number from 0 to 12"},
  };
  for (const Case& c : cases) {
    testing::TempDir dir;
    testing::ProgramResult run = RunScript(dir, "SceneTitle", c.script, c.extra);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.script << "\n" << run.err;
    EXPECT_NE(run.err.find(c.line), std::string::npos) << c.script << "\n" << run.err;
  }
  testing::TempDir dir;
  testing::ProgramResult missing = testing::RunProgram(QUIBBO_BIN,
                                                       {"--headless", "--script", dir.File("none.jsonl"),
                                                        "--data-dir", dir.Path()});
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_NE(missing.err.find("cannot read the script"), std::string::npos) << missing.err;
}

}  // namespace
}  // namespace quibbo
