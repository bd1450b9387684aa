/*
 * Sets up and runs one whole game on a world the caller owns. RunGame goes from the hosts and
 * device facts through the server, prefabs, loop, input, renderer and sound to the first scene,
 * then blocks in the frame loop until it stops. Steps that can fail return an exit status at once,
 * so the cheap server check comes before anything is opened. Scene registration is separate: the
 * caller does it before RunGame, which adds at most the one look check asked for.
 */
#include "game/app/game_program.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/audio/audio_device.h"
#include "engine/device.h"
#include "engine/input/input_system.h"
#include "engine/log.h"
#include "engine/render/render_system.h"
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

namespace quibbo {
namespace {

// The look checks are registered only when asked for, so no scene leads to them.
struct LookCheck {
  const char* name;
  engine::SceneBuilder build;
};

// The one table behind both the launchable names and the registration, so a check added here is
// listed and can be started without further changes.
const std::vector<LookCheck>& LookChecks() {
  static const std::vector<LookCheck> checks = {
      {kSceneGallery, BuildSceneGallery},
      {kScenePreviewNameEntry, BuildScenePreviewNameEntry},
      {kScenePreviewResult, BuildScenePreviewResult},
  };
  return checks;
}

// The modules reach the panels, sounds and records above them through these;
// the program chooses the real ones.
void InstallGameHosts() {
  FbHostSlot::Install(std::make_shared<PanelFbHost>());
  NcHostSlot::Install(std::make_shared<PanelNcHost>());
  MatchHostSlot::Install(std::make_shared<ServicesMatchHost>());
}

// A name that matches no check registers nothing; if no ordinary scene has it either, LoadScene in
// RunGame refuses it.
void RegisterLookCheck(engine::World& world, const std::string& scene) {
  for (const LookCheck& check : LookChecks()) {
    if (scene == check.name) world.RegisterScene(scene, check.build);
  }
}

}  // namespace

// RunGame does not call this. Without it the default "SceneTitle" is unknown and the run ends with
// kGameStartFailed.
void RegisterGameScenes(engine::World& world) {
  world.RegisterScene("SceneTitle", BuildSceneTitle);
  RegisterScenePlay(world);
  world.RegisterScene(SceneResult::kSceneName, BuildSceneResult);
  world.RegisterScene(SceneInspect::kSceneName, BuildSceneInspect);
  RegisterPanelPreviews(world);  // reached only by naming them, for screenshots
  RegisterPlayPreviews(world);
  RegisterQuizPreviews(world);
}

std::vector<std::string> LaunchableScenes(const engine::World& world) {
  std::vector<std::string> scenes = world.SceneNames();
  // Added by hand because the look checks are not in the world's registry until RunGame registers
  // the chosen one.
  for (const LookCheck& check : LookChecks()) scenes.push_back(check.name);
  std::sort(scenes.begin(), scenes.end());
  return scenes;
}

int RunGame(engine::World& world, const GameRunOptions& options, const GameAttach& attach) {
  InstallGameHosts();
  engine::Device().dataDir = options.dataDir;
  engine::Device().appVersion = QUIBBO_VERSION;
  engine::Device().language = options.language;
  // A headless run (tests, bots) never starts a browser or a file manager.
  DesktopOpener::SetLaunching(!options.loop.headless);
  engine::LogInfo("data folder " + engine::DataDir());
  // Checked before the loop opens, so a bad address ends the run with its own status and no
  // window.
  if (base::Status applied = ServerSettings::Apply(options.server, options.appId); !applied) {
    engine::LogError(applied.Error().message);
    return kGameBadServer;
  }
  engine::LogInfo("server " + ServerSettings::Url());
  engine::LoopOptions loopOptions = options.loop;
  // Rounded to the nearest pixel, since a plain cast would cut a size such as 224.9 down to 224.
  loopOptions.width = static_cast<int>(std::lround(engine::kDesignSize.x * options.windowScale));
  loopOptions.height = static_cast<int>(std::lround(engine::kDesignSize.y * options.windowScale));

  TurnLog::SetPath(options.turnLog);
  RegisterLookCheck(world, options.scene);
  RegisterWidgetPrefabs(world);
  RegisterServicePrefabs(world);
  engine::MainLoop loop(world, loopOptions);
  if (base::Status opened = loop.Open(); !opened) {
    engine::LogError(opened.Error().message);
    return kGameStartFailed;
  }
  // Declared after the loop and before the renderer, so on every return the renderer is destroyed
  // first, then the input, and the loop last.
  engine::InputSystem input(world);
  // Headless runs draw only when a screenshot is asked for.
  std::unique_ptr<engine::RenderSystem> render;
  // A windowed run always draws. A headless one needs a screenshot path or the render option;
  // otherwise `render` stays null, and that null is what `attach` receives.
  if (!loopOptions.headless || !options.screenshot.empty() || options.render) {
    engine::RenderOptions renderOptions;
    renderOptions.software = options.software;
    renderOptions.screenshotPath = options.screenshot;
    // A frame limit wins: with maxFrames 120 the picture is of frame 120, even if screenshotAtQuit
    // is set. Without a limit the value is 0 for the quitting frame, or 1 for the first.
    renderOptions.screenshotFrame = loopOptions.maxFrames > 0  ? loopOptions.maxFrames
                                    : options.screenshotAtQuit ? 0
                                                               : 1;
    auto created = engine::RenderSystem::Create(world, renderOptions);
    if (!created) {
      engine::LogError("cannot draw: " + created.Error().message);
      return kGameStartFailed;
    }
    render = std::move(created).Value();
  }
  // The renderer stays owned by this function, so the pointer handed over must not be used after
  // RunGame returns.
  if (attach) attach(render.get());
  // Headless mixes on SDL's dummy driver, so the game's sound code runs the same with nothing heard.
  engine::AudioDevice::Get().SetMuted(options.mute);
  // A failure is logged by Open; the game then plays silently.
  (void)engine::AudioDevice::Get().Open({.headless = loopOptions.headless});
  // Only queues the scene: its builder runs at the end of the first frame, inside loop.Run().
  // False here means the name is not registered.
  if (!world.LoadScene(options.scene)) return kGameStartFailed;
  if (auto entry = LaunchStart::Parse(options.start)) LaunchStart::Create(world, *entry, options.name);
  loop.Run();
  engine::LogInfo("stopped after " + std::to_string(loop.FramesRun()) + " frames");
  engine::AudioDevice::Get().Close();
  // Can be judged only after the loop, as the wanted frame may be the very last one. A run that
  // played through but left no picture still counts as failed, so a calling script notices.
  if (!options.screenshot.empty() && render && !render->ScreenshotWritten()) {
    engine::LogError("no screenshot: " + render->ScreenshotError());
    return kGameStartFailed;
  }
  return 0;
}

}  // namespace quibbo
