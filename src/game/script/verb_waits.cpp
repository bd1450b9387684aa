// wait, wait_scene, wait_state and quit: verbs that inject nothing. The waits
// look once per frame, so a reply from the network is seen in the frame after
// it arrives.
#include <algorithm>

#include "game/script/script_verbs.h"

namespace quibbo::script {
namespace {

// Here the time-out is the wait itself, so running out means success. A wait of 2 first stepped at
// 5.0 is done in the first frame at or after 7.0, and a wait of 0 is done in its first step.
class WaitVerb : public TimedVerb {
 public:
  using TimedVerb::TimedVerb;
  StepResult Step(ScriptContext& context) override {
    return TimedOut(context) ? StepResult::Done() : StepResult::Running();
  }
};

class WaitSceneVerb : public TimedVerb {
 public:
  WaitSceneVerb(std::string scene, double timeout) : TimedVerb(timeout), scene_(std::move(scene)) {}

  StepResult Step(ScriptContext& context) override {
    const engine::World& world = context.world;
    // The right name is not enough while a load is pending, since the active scene may be about to
    // be replaced. This test comes before the time-out, so a scene that arrives in the last frame
    // still counts.
    if (world.ActiveSceneName() == scene_ && !world.SceneLoadPending()) return StepResult::Done();
    if (!TimedOut(context)) return StepResult::Running();
    // The seconds are cut to a whole number for the message: a time-out of 2.5 reads as 2 s.
    return StepResult::Failed("still in " + world.ActiveSceneName() + " after " + std::to_string(int(Timeout())) +
                              " s");
  }

 private:
  std::string scene_;
};

// Done as soon as the play scene is in one of the listed states; their order does not matter.
class WaitStateVerb : public TimedVerb {
 public:
  WaitStateVerb(std::vector<std::string> states, double timeout) : TimedVerb(timeout), states_(std::move(states)) {}

  StepResult Step(ScriptContext& context) override {
    // Read once per step, so the state named in the failure is the very one that was compared.
    std::string now = context.play.StateName();
    if (std::find(states_.begin(), states_.end(), now) != states_.end()) return StepResult::Done();
    if (!TimedOut(context)) return StepResult::Running();
    return StepResult::Failed("the play scene is in " +
                              (now.empty() ? std::string("no state (not running)") : now) + " after " +
                              std::to_string(int(Timeout())) + " s");
  }

 private:
  std::vector<std::string> states_;
};

class QuitVerb : public ScriptVerb {
 public:
  StepResult Step(ScriptContext& context) override {
    context.world.Quit();
    return StepResult::Done();
  }
};

}  // namespace

std::unique_ptr<ScriptVerb> MakeWait(const ScriptAction& action) {
  return std::make_unique<WaitVerb>(action.arg.get<double>());
}

std::unique_ptr<ScriptVerb> MakeWaitScene(const ScriptAction& action) {
  return std::make_unique<WaitSceneVerb>(action.arg.get<std::string>(), action.Timeout(kDefaultWaitTimeout));
}

std::unique_ptr<ScriptVerb> MakeWaitState(const ScriptAction& action) {
  std::vector<std::string> states;
  // The argument is either one state or an array of them. An empty array matches no state, so the
  // verb then runs until its time-out.
  if (action.arg.is_array()) {
    for (const auto& s : action.arg) states.push_back(s.get<std::string>());
  } else {
    states.push_back(action.arg.get<std::string>());
  }
  return std::make_unique<WaitStateVerb>(std::move(states), action.Timeout(kDefaultWaitTimeout));
}

std::unique_ptr<ScriptVerb> MakeQuit(const ScriptAction&) { return std::make_unique<QuitVerb>(); }

}  // namespace quibbo::script
