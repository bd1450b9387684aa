// quibbo: the game. Reads the command line and runs the game (game/app: the
// window or headless, input and rendering, the server, the scenes) from the
// title or the scene given by --scene, with an input script when one is named.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/world.h"
#include "game/app/game_program.h"
#include "game/backend/nc_settings.h"
#include "game/scenes/server_settings.h"
#include "game/script/script_file.h"
#include "game/script/script_runner.h"

namespace {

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
  quibbo::RegisterGameScenes(world);
  const std::vector<std::string> scenes = quibbo::LaunchableScenes(world);

  CLI::App app{"Quibbo: a draw-and-guess party game for up to four players."};
  quibbo::GameRunOptions run;
  run.server = quibbo::ServerSettings::kDefaultUrl;
  run.appId = quibbo::CurrentNcSettings().appId;
  engine::LoopOptions& options = run.loop;
  std::string scriptPath;
  bool fast = false;
  app.add_flag("--headless", options.headless, "run without a window or sound (tests, bots)");
  app.add_option("--frames", options.maxFrames, "stop after N frames (0: run until closed)")->check(NotNegative());
  app.add_flag("--realtime", options.paceHeadless, "with --headless: pace frames to the wall clock");
  app.add_option("--data-dir", run.dataDir, "folder for saves and preferences (default: the per-user data folder)");
  app.add_option("--window-scale", run.windowScale, "window size as a part of the 900 x 1400 design (default 0.5)")
      ->check(CLI::Range(0.1f, 4.0f));
  app.add_flag("--software", run.software, "draw with SDL's software renderer");
  app.add_option("--scene", run.scene, "start in this scene instead of the title (the list below)");
  app.add_option("--screenshot", run.screenshot,
                 "write the last frame as a PNG file: frame N of --frames N, or the one the game quits in");
  app.add_flag("--mute", run.mute, "silence music and effects");
  app.add_option("--language", run.language,
                 "device language for the update and review prompts (default: the system's)")
      ->check(CLI::IsMember({"ja", "en"}));
  app.add_option("--server", run.server, "where quibbo-server listens: room service, backend and configuration")
      ->capture_default_str();
  app.add_option("--app-id", run.appId, "application id the server expects")->capture_default_str();
  app.add_option("--script", scriptPath,
                 "play the input script FILE (JSON lines, docs/scripts.md); exit 3 when an action fails");
  app.add_flag("--fast", fast,
               "with --headless --script: do not pace frames to the wall clock (scripts that wait on no server)");
  app.add_option("--start", run.start, "enter a mode once the account is ready, as the title's buttons do")
      ->check(CLI::IsMember({"online", "draw", "quiz", "inspect"}));
  app.add_option("--name", run.name, "with --start: save this as the player's name first");
  app.add_option("--turn-log", run.turnLog, "append one JSON line per finished turn to this file");
  app.set_version_flag("--version", QUIBBO_VERSION);
  app.footer("Scenes: " + JoinNames(scenes));
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == 0) return app.exit(e);  // --help, --version
    return Usage(e.what());
  }
  if (std::find(scenes.begin(), scenes.end(), run.scene) == scenes.end()) {
    return Usage("unknown scene \"" + run.scene + "\" (scenes: " + JoinNames(scenes) + ")");
  }
  // Headless frames never end by themselves, so the frame to capture must be named, or be the one
  // a script quits in.
  if (options.headless && !run.screenshot.empty() && options.maxFrames == 0 && scriptPath.empty()) {
    return Usage("--screenshot with --headless needs --frames N or --script");
  }
  std::vector<quibbo::script::ScriptAction> scriptActions;
  if (!scriptPath.empty()) {
    auto loaded = quibbo::script::LoadScriptFile(scriptPath);
    if (!loaded) return Usage(loaded.Message());
    scriptActions = std::move(loaded).Value();
    // A script waits on servers and other players in real time; its waits are counted in frames.
    if (!fast) options.paceHeadless = true;
    // Its pictures need frames drawn, also headless.
    if (quibbo::script::UsesVerb(scriptActions, "screenshot")) run.render = true;
  }

  // Without --frames, a script's run is pictured as it ends ({"quit": true}).
  run.screenshotAtQuit = !scriptPath.empty();
  std::unique_ptr<quibbo::script::ScriptRunner> script;
  int status = quibbo::RunGame(world, run, [&](engine::RenderSystem* render) {
    if (scriptPath.empty()) return;
    script = std::make_unique<quibbo::script::ScriptRunner>(world, std::move(scriptActions),
                                                            quibbo::script::MakeScenePlayView(), render);
  });
  int scriptExit = script ? script->ExitCode() : 0;
  return status != 0 ? status : scriptExit;
}
