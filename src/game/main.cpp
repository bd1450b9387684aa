// quibbo: the game. Opens the portrait window (or runs headless), wires input
// and rendering into the frame, points the services at the server, registers
// the scenes and starts at the title (or at the scene given by --scene), which
// brings the long-lived services.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/device.h"
#include "engine/input/input_system.h"
#include "engine/log.h"
#include "engine/main_loop.h"
#include "engine/render/render_system.h"
#include "engine/world.h"
#include "game/backend/nc_settings.h"
#include "game/backend/panel_nc_host.h"
#include "game/device/desktop_opener.h"
#include "game/layouts/panel_previews.h"
#include "game/layouts/play_previews.h"
#include "game/layouts/service_prefabs.h"
#include "game/layouts/widget_prefabs.h"
#include "game/match/match_host_services.h"
#include "game/match/turn_log.h"
#include "game/panels/panel_fb_host.h"
#include "game/scenes/launch_start.h"
#include "game/scenes/quiz_preview.h"
#include "game/scenes/scene_gallery.h"
#include "game/scenes/scene_inspect.h"
#include "game/scenes/scene_play_builder.h"
#include "game/scenes/scene_result.h"
#include "game/scenes/scene_title.h"
#include "game/scenes/server_settings.h"
#include "game/script/script_file.h"
#include "game/script/script_runner.h"

namespace {

// The modules reach the panels, sounds and records above them through these;
// the program chooses the real ones.
void InstallGameHosts() {
  quibbo::FbHostSlot::Install(std::make_shared<quibbo::PanelFbHost>());
  quibbo::NcHostSlot::Install(std::make_shared<quibbo::PanelNcHost>());
  quibbo::MatchHostSlot::Install(std::make_shared<quibbo::ServicesMatchHost>());
}

// A bad command line, as quibbo-tool answers one: one line and this status.
constexpr int kUsageExit = 2;

int Usage(const std::string& message) {
  std::fprintf(stderr, "quibbo: %s\n", message.c_str());
  return kUsageExit;
}

// CLI11's own check names the largest double as the upper bound; this one says what is wrong.
CLI::Validator NotNegative() {
  return CLI::Validator(
      [](const std::string& text) { return text.rfind('-', 0) == 0 ? std::string("must not be negative") : ""; },
      "N >= 0");
}

std::string JoinNames(const std::vector<std::string>& names) {
  std::string text;
  for (const auto& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  engine::World world;
  world.RegisterScene("SceneTitle", quibbo::BuildSceneTitle);
  quibbo::RegisterScenePlay(world);
  world.RegisterScene(quibbo::SceneResult::kSceneName, quibbo::BuildSceneResult);
  world.RegisterScene(quibbo::SceneInspect::kSceneName, quibbo::BuildSceneInspect);
  quibbo::RegisterPanelPreviews(world);  // reached only by naming them, for screenshots
  quibbo::RegisterPlayPreviews(world);
  quibbo::RegisterQuizPreviews(world);
  // The look checks are registered only when asked for, so no scene leads to them.
  std::vector<std::string> scenes = world.SceneNames();
  for (const char* look : {quibbo::kSceneGallery, quibbo::kScenePreviewNameEntry, quibbo::kScenePreviewResult}) {
    scenes.push_back(look);
  }
  std::sort(scenes.begin(), scenes.end());

  CLI::App app{"Quibbo: a draw-and-guess party game for up to four players."};
  engine::LoopOptions options;
  std::string dataDir;
  std::string scene = "SceneTitle";
  std::string screenshot;
  float windowScale = 0.5f;
  bool software = false;
  std::string language;
  bool mute = false;
  std::string server = quibbo::ServerSettings::kDefaultUrl;
  std::string appId = quibbo::CurrentNcSettings().appId;
  std::string scriptPath;
  bool fast = false;
  std::string start;
  std::string name;
  std::string turnLog;
  app.add_flag("--headless", options.headless, "run without a window or sound (tests, bots)");
  app.add_option("--frames", options.maxFrames, "stop after N frames (0: run until closed)")->check(NotNegative());
  app.add_flag("--realtime", options.paceHeadless, "with --headless: pace frames to the wall clock");
  app.add_option("--data-dir", dataDir, "folder for saves and preferences (default: the per-user data folder)");
  app.add_option("--window-scale", windowScale, "window size as a part of the 900 x 1400 design (default 0.5)")
      ->check(CLI::Range(0.1f, 4.0f));
  app.add_flag("--software", software, "draw with SDL's software renderer");
  app.add_option("--scene", scene, "start in this scene instead of the title (the list below)");
  app.add_option("--screenshot", screenshot,
                 "write the last frame as a PNG file: frame N of --frames N, or the one the game quits in");
  app.add_flag("--mute", mute, "silence music and effects");
  app.add_option("--language", language,
                 "device language for the update and review prompts (default: the system's)")
      ->check(CLI::IsMember({"ja", "en"}));
  app.add_option("--server", server, "where quibbo-server listens: room service, backend and configuration")
      ->capture_default_str();
  app.add_option("--app-id", appId, "application id the server expects")->capture_default_str();
  app.add_option("--script", scriptPath,
                 "play the input script FILE (JSON lines, docs/scripts.md); exit 3 when an action fails");
  app.add_flag("--fast", fast,
               "with --headless --script: do not pace frames to the wall clock (scripts that wait on no server)");
  app.add_option("--start", start, "enter a mode once the account is ready, as the title's buttons do")
      ->check(CLI::IsMember({"online", "draw", "quiz", "inspect"}));
  app.add_option("--name", name, "with --start: save this as the player's name first");
  app.add_option("--turn-log", turnLog, "append one JSON line per finished turn to this file");
  app.set_version_flag("--version", QUIBBO_VERSION);
  app.footer("Scenes: " + JoinNames(scenes));
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == 0) return app.exit(e);  // --help, --version
    return Usage(e.what());
  }
  if (std::find(scenes.begin(), scenes.end(), scene) == scenes.end()) {
    return Usage("unknown scene \"" + scene + "\" (scenes: " + JoinNames(scenes) + ")");
  }
  // Headless frames never end by themselves, so the frame to capture must be named, or be the one
  // a script quits in.
  if (options.headless && !screenshot.empty() && options.maxFrames == 0 && scriptPath.empty()) {
    return Usage("--screenshot with --headless needs --frames N or --script");
  }
  std::vector<quibbo::script::ScriptAction> scriptActions;
  if (!scriptPath.empty()) {
    auto loaded = quibbo::script::LoadScriptFile(scriptPath);
    if (!loaded) return Usage(loaded.Message());
    scriptActions = std::move(loaded).Value();
    // A script waits on servers and other players in real time; its waits are counted in frames.
    if (!fast) options.paceHeadless = true;
  }
  InstallGameHosts();

  engine::Device().dataDir = dataDir;
  engine::Device().appVersion = QUIBBO_VERSION;
  engine::Device().language = language;
  // A headless run (tests, bots) never starts a browser or a file manager.
  quibbo::DesktopOpener::SetLaunching(!options.headless);
  engine::LogInfo("data folder " + engine::DataDir());
  if (base::Status applied = quibbo::ServerSettings::Apply(server, appId); !applied) {
    engine::LogError(applied.Error().message);
    return 2;
  }
  engine::LogInfo("server " + quibbo::ServerSettings::Url());
  options.width = static_cast<int>(std::lround(engine::kDesignSize.x * windowScale));
  options.height = static_cast<int>(std::lround(engine::kDesignSize.y * windowScale));

  quibbo::TurnLog::SetPath(turnLog);
  if (scene == quibbo::kSceneGallery) world.RegisterScene(scene, quibbo::BuildSceneGallery);
  if (scene == quibbo::kScenePreviewResult) world.RegisterScene(scene, quibbo::BuildScenePreviewResult);
  if (scene == quibbo::kScenePreviewNameEntry) world.RegisterScene(scene, quibbo::BuildScenePreviewNameEntry);
  quibbo::RegisterWidgetPrefabs(world);
  quibbo::RegisterServicePrefabs(world);
  engine::MainLoop loop(world, options);
  if (base::Status opened = loop.Open(); !opened) {
    engine::LogError(opened.Error().message);
    return 1;
  }
  engine::InputSystem input(world);
  std::unique_ptr<quibbo::script::ScriptRunner> script;
  if (!scriptPath.empty()) {
    script = std::make_unique<quibbo::script::ScriptRunner>(world, std::move(scriptActions),
                                                            quibbo::script::MakeScenePlayView());
  }
  // Headless runs draw only when a screenshot is asked for.
  std::unique_ptr<engine::RenderSystem> render;
  if (!options.headless || !screenshot.empty()) {
    engine::RenderOptions renderOptions;
    renderOptions.software = software;
    renderOptions.screenshotPath = screenshot;
    // Without --frames, a script's run is pictured as it ends ({"quit": true}).
    renderOptions.screenshotFrame = options.maxFrames > 0 ? options.maxFrames : scriptPath.empty() ? 1 : 0;
    auto created = engine::RenderSystem::Create(world, renderOptions);
    if (!created) {
      engine::LogError("cannot draw: " + created.Error().message);
      return 1;
    }
    render = std::move(created).Value();
  }
  // Headless mixes on SDL's dummy driver, so the game's sound code runs the same with nothing heard.
  engine::AudioDevice::Get().SetMuted(mute);
  // A failure is logged by Open; the game then plays silently.
  (void)engine::AudioDevice::Get().Open({.headless = options.headless});
  if (!world.LoadScene(scene)) return 1;
  if (auto entry = quibbo::LaunchStart::Parse(start)) quibbo::LaunchStart::Create(world, *entry, name);
  loop.Run();
  engine::LogInfo("stopped after " + std::to_string(loop.FramesRun()) + " frames");
  engine::AudioDevice::Get().Close();
  int scriptExit = script ? script->ExitCode() : 0;
  if (!screenshot.empty() && !render->ScreenshotWritten()) {
    engine::LogError("no screenshot: " + render->ScreenshotError());
    return 1;
  }
  return scriptExit;
}
