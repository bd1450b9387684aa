// quibbo: the game. Opens the portrait window (or runs headless), registers the
// scenes and starts at the title.
#include <CLI/CLI.hpp>
#include <string>

#include "engine/audio/audio_device.h"
#include "engine/device.h"
#include "engine/log.h"
#include "engine/main_loop.h"
#include "engine/world.h"
#include "game/layouts/panel_previews.h"
#include "game/layouts/service_prefabs.h"
#include "game/scenes/scene_title_placeholder.h"
#include "game/services/desktop_opener.h"

int main(int argc, char** argv) {
  CLI::App app{"Quibbo: a draw-and-guess party game for up to four players."};
  engine::LoopOptions options;
  std::string dataDir;
  std::string language;
  bool mute = false;
  app.add_flag("--headless", options.headless, "run without a window or sound (tests, bots)");
  app.add_option("--frames", options.maxFrames, "stop after N frames (0: run until closed)")
      ->check(CLI::NonNegativeNumber);
  app.add_flag("--realtime", options.paceHeadless, "with --headless: pace frames to the wall clock");
  app.add_option("--data-dir", dataDir,
                 "folder for saves and preferences (default: the per-user data folder)");
  app.add_flag("--mute", mute, "silence music and effects");
  app.add_option("--language", language, "device language for the update and review prompts (default: the system's)")
      ->check(CLI::IsMember({"ja", "en"}));
  app.set_version_flag("--version", QUIBBO_VERSION);
  CLI11_PARSE(app, argc, argv);

  engine::Device().dataDir = dataDir;
  engine::Device().appVersion = QUIBBO_VERSION;
  engine::Device().language = language;
  // A headless run (tests, bots) never starts a browser or a file manager.
  quibbo::DesktopOpener::SetLaunching(!options.headless);
  engine::LogInfo("data folder " + engine::DataDir());

  engine::World world;
  world.RegisterScene("SceneTitle", quibbo::BuildSceneTitlePlaceholder);
  quibbo::RegisterServicePrefabs(world);
  quibbo::RegisterPanelPreviews(world);  // reached only by naming them, for screenshots
  engine::MainLoop loop(world, options);
  if (std::string error = loop.Open(); !error.empty()) {
    engine::LogError(error);
    return 1;
  }
  // Headless mixes on SDL's dummy driver, so the game's sound code runs the same with nothing heard.
  engine::AudioDevice::Get().SetMuted(mute);
  engine::AudioDevice::Get().Open({.headless = options.headless});
  world.LoadScene("SceneTitle");
  loop.Run();
  engine::LogInfo("stopped after " + std::to_string(loop.FramesRun()) + " frames");
  engine::AudioDevice::Get().Close();
  return 0;
}
