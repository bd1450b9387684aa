// Runs a headless input script inside the game: a frame hook that, at the
// start of every frame, advances the current action (a verb, or the unfolding
// of when and repeat) and injects its input through SDL's event queue. One
// action runs at a time and each verb takes at least one frame, so what an
// action caused is in place when the next one looks. A failed or timed-out
// action logs one line naming it and quits the game; ExitCode() then gives 3.
// A repeat with "until_scene" ends as soon as that scene is loaded, dropping
// the action in progress (a match's turns go on until its result shows).
// When the script runs out the game goes on as it would with no script.
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/frame_hooks.h"
#include "engine/input/input_injector.h"
#include "engine/render/render_system.h"
#include "engine/world.h"
#include "game/script/script_action.h"
#include "game/script/script_play_view.h"
#include "game/script/script_verb.h"

namespace quibbo::script {

class ScriptRunner : public engine::FrameHooks {
 public:
  static constexpr int kFailedExitCode = 3;

  // `render` draws the frames the screenshot verb pictures; null when the run draws none.
  ScriptRunner(engine::World& world, std::vector<ScriptAction> actions, std::unique_ptr<PlayView> play,
               engine::RenderSystem* render = nullptr);
  ~ScriptRunner() override;
  ScriptRunner(const ScriptRunner&) = delete;
  ScriptRunner& operator=(const ScriptRunner&) = delete;

  void BeginFrame() override;

  bool Finished() const { return finished_; }
  bool Failed() const { return failed_; }
  // After the game stopped: 0 when the script ran out or quit, 3 when an action failed or the
  // game stopped in the middle of one (logged then, naming the action).
  int ExitCode();

 private:
  // A list being run: the script, or the body of a when or repeat.
  struct Level {
    const std::vector<ScriptAction>* actions;
    std::size_t next = 0;
    int roundsLeft = 1;
    std::string untilScene;  // empty: none
  };

  // The next verb action, unfolding when and repeat on the way; null at the end.
  const ScriptAction* NextAction();
  // Ends the outermost repeat whose until_scene is loaded now, with everything inside it.
  void EndRepeatsAtTheirScene();
  void Fail(const ScriptAction& action, const std::string& why);

  engine::World& world_;
  std::vector<ScriptAction> actions_;
  std::unique_ptr<PlayView> play_;
  engine::RenderSystem* render_;
  engine::InputInjector input_;
  std::vector<Level> levels_;
  const ScriptAction* current_ = nullptr;
  std::unique_ptr<ScriptVerb> verb_;
  bool finished_ = false;
  bool failed_ = false;
};

}  // namespace quibbo::script
