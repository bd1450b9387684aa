// A bot's mind, inside a real game: a frame hook that, at the start of every
// frame, looks at what the game shows (the scene, the play scene's state, the
// theme, the time left, the buttons on screen) and plays by running script
// actions (bot_plans.h) through the script verbs, so its touches take the
// same input path a person's do. A plan belongs to the part of the match it
// was made for and is dropped, between two actions, once that part is over;
// an action that fails drops its plan and the bot goes on. The bot fails
// (one "bot failed: why" line, then the game quits) when the game stops
// moving on or the network error panel keeps coming back. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/frame_hooks.h"
#include "engine/input/input_injector.h"
#include "engine/render/render_system.h"
#include "engine/world.h"
#include "game/canvas/draw_line_data.h"
#include "game/script/script_play_view.h"
#include "game/script/script_verb.h"
#include "tools/bot/doodle_lookup.h"

namespace quibbo::bot {

struct BrainOptions {
  double accuracy = 0.7;     // chance of tapping the right answer
  std::uint32_t seed = 1;    // the bot's own generator (delays, answers, chats, pictures)
  int matches = 1;           // matches to play to their result, then quit; 0: retry for ever
  double chatChance = 0.25;  // chance of a chat phrase after an answer and at the result
  double drawShare = 0.5;    // the part of the turn's time a drawing may take
  double stuckSeconds = 300;
  std::string screenshotDir;  // with a renderer: pictures of each turn and result go here
};

class BotBrain : public engine::FrameHooks {
 public:
  static constexpr int kFailedExitCode = 4;

  // `render` is the game's renderer when it draws its frames (for pictures), else null.
  BotBrain(engine::World& world, BrainOptions options, std::unique_ptr<script::PlayView> play,
           engine::RenderSystem* render = nullptr);
  ~BotBrain() override;
  BotBrain(const BotBrain&) = delete;
  BotBrain& operator=(const BotBrain&) = delete;

  void BeginFrame() override;

  // After the game stopped: 0 once every match was played, kFailedExitCode when the bot
  // failed or the game stopped before (logged then).
  int ExitCode();

 private:
  // A list of actions for one part of the match: valid while the scene (and, in the play
  // scene, the state) is one of those it was made for.
  struct Plan {
    std::string what;
    nlohmann::json actions;
    std::string scene;
    std::vector<std::string> states;  // empty: any
    std::size_t next = 0;
    std::unique_ptr<script::ScriptVerb> verb;
  };

  void Start(std::string what, nlohmann::json actions, std::vector<std::string> states = {});
  void StepPlan(double now);
  bool PlanValid() const;
  void Decide(double now);
  void DecidePlay(double now);
  void DecideDraw(double now);
  void DrawMore();
  void DecideResult(double now);
  bool HandleOverlays(double now);
  void WatchProgress(double now);
  void WatchLines(double now);
  bool InTurn() const;
  void EndTurn();
  void TakePictures(double now);
  void Fail(const std::string& why);
  void Say(const std::string& line);

  engine::World& world_;
  BrainOptions options_;
  std::unique_ptr<script::PlayView> play_;
  engine::RenderSystem* render_;
  engine::InputInjector input_;
  std::mt19937 rng_;
  DoodleLookup lookup_;
  std::optional<Plan> plan_;

  // The part of the match the bot is in.
  std::string scene_;
  std::string state_;
  double changedAt_ = 0;
  bool turnPlanned_ = false;
  bool turnShot_ = false;
  bool messageTried_ = false;
  // When the guesser's canvas first showed a line this turn; -1 before.
  double firstLineAt_ = -1;
  bool resultShot_ = false;
  int turnsPictured_ = 0;
  bool inRoomSaid_ = false;
  // The drawer's doodle lookup: asked at `lookupAt_`; its drawing once the reply came.
  double lookupAt_ = -1;
  std::optional<Drawing> recorded_;
  int drawAttempts_ = 0;
  // The result scene of the last match: when it was planned for.
  double resultAt_ = -1;
  int matchesPlayed_ = 0;
  bool quitting_ = false;
  double overlaysAt_ = 0;
  int netErrors_ = 0;
  bool done_ = false;
  bool failed_ = false;
};

}  // namespace quibbo::bot
