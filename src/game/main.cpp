// quibbo: the game. Opens the portrait window (or runs headless), registers the
// scenes and starts at the title.
#include <CLI/CLI.hpp>
#include <string>

#include "engine/device.h"
#include "engine/log.h"
#include "engine/main_loop.h"
#include "engine/world.h"
#include "game/scenes/scene_title_placeholder.h"

int main(int argc, char** argv) {
  CLI::App app{"Quibbo: a draw-and-guess party game for up to four players."};
  engine::LoopOptions options;
  std::string dataDir;
  app.add_flag("--headless", options.headless, "run without a window or sound (tests, bots)");
  app.add_option("--frames", options.maxFrames, "stop after N frames (0: run until closed)")
      ->check(CLI::NonNegativeNumber);
  app.add_flag("--realtime", options.paceHeadless, "with --headless: pace frames to the wall clock");
  app.add_option("--data-dir", dataDir,
                 "folder for saves and preferences (default: the per-user data folder)");
  app.set_version_flag("--version", QUIBBO_VERSION);
  CLI11_PARSE(app, argc, argv);

  engine::Device().dataDir = dataDir;
  engine::Device().appVersion = QUIBBO_VERSION;
  engine::LogInfo("data folder " + engine::DataDir());

  engine::World world;
  world.RegisterScene("SceneTitle", quibbo::BuildSceneTitlePlaceholder);
  engine::MainLoop loop(world, options);
  if (std::string error = loop.Open(); !error.empty()) {
    engine::LogError(error);
    return 1;
  }
  world.LoadScene("SceneTitle");
  loop.Run();
  engine::LogInfo("stopped after " + std::to_string(loop.FramesRun()) + " frames");
  return 0;
}
