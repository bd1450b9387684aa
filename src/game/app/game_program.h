// The game as a program: the scenes it registers, the hosts it installs and
// one run of its frame loop with the options of its command line. `quibbo`
// and `quibbo-bot` both run the game through here, so a bot is the very game a
// person plays; each only adds what drives the input (a script, a bot).
// Main thread only; one run per process (the services are single instances).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/main_loop.h"
#include "engine/render/render_system.h"
#include "engine/world.h"

namespace quibbo {

// How one run of the game is set up (the program's command line).
struct GameRunOptions {
  engine::LoopOptions loop;
  std::string dataDir;  // empty: the per-user data folder
  std::string scene = "SceneTitle";
  std::string screenshot;         // a PNG of frame loop.maxFrames, or of the quitting frame (screenshotAtQuit)
  bool screenshotAtQuit = false;  // without maxFrames: the frame the game quits in, not the first
  bool render = false;            // draw headless frames even without a screenshot (pictures taken on the way)
  float windowScale = 0.5f;
  bool software = false;
  std::string language;  // "ja", "en" or empty (the system's)
  bool mute = false;
  std::string server;
  std::string appId;
  std::string start;  // "online", "draw", "quiz", "inspect" or empty (LaunchStart)
  std::string name;
  std::string turnLog;
};

// Exit status of a run that could not start (no window, no renderer, no scene) or wrote no screenshot.
constexpr int kGameStartFailed = 1;
// Exit status of a run given a server address it cannot use.
constexpr int kGameBadServer = 2;

// Registers every scene the game can load, the previews reached only by name included.
void RegisterGameScenes(engine::World& world);
// The scenes --scene accepts, sorted: the registered ones and the look checks.
std::vector<std::string> LaunchableScenes(const engine::World& world);

// Sets the device facts and the server, opens the loop, runs frames until the
// game stops and closes again. `attach` runs once input and rendering are up
// and before the first scene loads: the place for a script runner or a bot to
// hook into the frame; it gets the renderer, null when frames are not drawn.
// Returns 0, kGameBadServer or kGameStartFailed.
using GameAttach = std::function<void(engine::RenderSystem* render)>;
int RunGame(engine::World& world, const GameRunOptions& options, const GameAttach& attach = {});

}  // namespace quibbo
