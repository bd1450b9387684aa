/*
 * Steps a parsed script through the game from BeginFrame, one verb at a time. levels_ is a stack
 * of the lists being run: NextAction takes from the top one, pushes the body of a when or repeat,
 * and pops a list once its rounds are spent. The action it returns becomes verb_, which is stepped
 * once a frame until it is done or fails. After finished_ or failed_ is set, BeginFrame does
 * nothing more.
 */
#include "game/script/script_runner.h"

#include "engine/log.h"

namespace quibbo::script {
namespace {

// Long drag paths would flood the log: the start of the action is enough to know it.
std::string Short(const ScriptAction& action) {
  std::string s = action.Describe();
  return s.size() > 120 ? s.substr(0, 117) + "..." : s;
}

}  // namespace

ScriptRunner::ScriptRunner(engine::World& world, std::vector<ScriptAction> actions, std::unique_ptr<PlayView> play,
                           engine::RenderSystem* render)
    : world_(world), actions_(std::move(actions)), play_(std::move(play)), render_(render), input_(world) {
  // Levels point into actions_ and the bodies nested in it, so actions_ must not change from here
  // on.
  levels_.push_back({&actions_, 0, 1, {}});
  world_.Hooks().Add(*this);
}

ScriptRunner::~ScriptRunner() { world_.Hooks().Remove(*this); }

const ScriptAction* ScriptRunner::NextAction() {
  while (!levels_.empty()) {
    Level& level = levels_.back();
    if (level.next >= level.actions->size()) {
      // With 3 rounds, the first two ends leave 2 and then 1 and start over; the third leaves 0
      // and pops the level.
      if (--level.roundsLeft > 0) {
        level.next = 0;
      } else {
        levels_.pop_back();
      }
      continue;
    }
    const ScriptAction& action = (*level.actions)[level.next++];
    if (action.verb == "repeat") {
      engine::LogInfo("script: " + Short(action));
      // push_back may move the levels, so `level` must not be used after it; `action` lives in
      // actions_ and stays valid.
      if (action.arg.get<int>() > 0 && !action.body.empty())
        levels_.push_back({&action.body, 0, action.arg.get<int>(), action.options.value("until_scene", "")});
    } else if (action.verb == "when") {
      std::string state = play_->StateName();
      engine::LogInfo("script: " + Short(action) +
                      (state == action.arg ? ": in it" : ": in " + state + ", skipped"));
      if (state == action.arg && !action.body.empty()) levels_.push_back({&action.body, 0, 1, {}});
    } else {
      return &action;
    }
  }
  return nullptr;
}

void ScriptRunner::EndRepeatsAtTheirScene() {
  if (world_.SceneLoadPending()) return;
  // Searching from the bottom finds the outermost repeat first. The level below it has already
  // stepped past the repeat, so the script goes on with the action after it.
  for (std::size_t i = 0; i < levels_.size(); ++i) {
    const std::string& until = levels_[i].untilScene;
    if (until.empty() || world_.ActiveSceneName() != until) continue;
    engine::LogInfo("script: in " + until + ": repeat ended" +
                    (current_ ? ", dropped " + Short(*current_) : std::string()));
    levels_.resize(i);
    verb_.reset();
    current_ = nullptr;
    return;
  }
}

void ScriptRunner::BeginFrame() {
  if (finished_ || failed_) return;
  EndRepeatsAtTheirScene();
  if (!verb_) {
    current_ = NextAction();
    if (!current_) {
      finished_ = true;
      engine::LogInfo("script: done");
      return;
    }
    engine::LogInfo("script: " + Short(*current_));
    verb_ = MakeVerb(*current_);
  }
  ScriptContext context{world_, input_, *play_, world_.Time().UnscaledTime(), render_};
  StepResult result = verb_->Step(context);
  if (result.kind == StepResult::Kind::Failed) return Fail(*current_, result.why);
  if (result.kind != StepResult::Kind::Done) return;
  if (current_->verb == "quit") finished_ = true;
  verb_.reset();
  current_ = nullptr;
}

void ScriptRunner::Fail(const ScriptAction& action, const std::string& why) {
  failed_ = true;
  engine::LogError("script failed: " + Short(action) + ": " + why);
  world_.Quit();
}

int ScriptRunner::ExitCode() {
  if (!failed_ && !finished_) {
    // Setting failed_ keeps a second call from logging again while it gives the same code.
    failed_ = true;
    engine::LogError("script failed: " + (current_ ? Short(*current_) + ": " : std::string()) +
                     "the game stopped before the script ended");
  }
  return failed_ ? kFailedExitCode : 0;
}

}  // namespace quibbo::script
