// One action of a script while it runs. The runner calls Step once per frame,
// at the frame's start (before the frame's events are polled, so the input a
// step injects is seen in the same frame), until the step reports done or
// failed. Time is game time, unscaled: a headless run's fixed frames.
// Main thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/input/input_injector.h"
#include "engine/render/render_system.h"
#include "engine/world.h"
#include "game/script/script_action.h"
#include "game/script/script_play_view.h"

namespace quibbo::script {

// The finger every script touch uses; no real device gives this id.
constexpr std::int64_t kScriptFinger = 0x5C17;

struct ScriptContext {
  engine::World& world;
  engine::InputInjector& input;
  const PlayView& play;
  double now = 0;                          // unscaled game seconds at this frame's start
  engine::RenderSystem* render = nullptr;  // null when the run draws no frames
};

struct StepResult {
  enum class Kind { Running, Done, Failed };
  Kind kind = Kind::Running;
  std::string why;  // for Failed

  static StepResult Running() { return {}; }
  static StepResult Done() { return {Kind::Done, {}}; }
  static StepResult Failed(std::string why) { return {Kind::Failed, std::move(why)}; }
};

class ScriptVerb {
 public:
  virtual ~ScriptVerb() = default;
  virtual StepResult Step(ScriptContext& context) = 0;
};

// A verb that waits for something up to a time-out, counted from its first step.
class TimedVerb : public ScriptVerb {
 public:
  explicit TimedVerb(double timeout) : timeout_(timeout) {}

 protected:
  // Starts the clock on the first call; true once the time-out has passed.
  bool TimedOut(const ScriptContext& context);
  double Timeout() const { return timeout_; }

 private:
  double timeout_;
  double started_ = -1;
};

// The verb for an action (not when or repeat, which the runner unfolds itself).
std::unique_ptr<ScriptVerb> MakeVerb(const ScriptAction& action);

}  // namespace quibbo::script
