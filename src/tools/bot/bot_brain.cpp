#include "tools/bot/bot_brain.h"

#include <algorithm>
#include <cstdio>

#include "engine/log.h"
#include "game/script/script_action.h"
#include "game/script/script_targets.h"
#include "tools/bot/bot_plans.h"

namespace quibbo::bot {

using nlohmann::json;

namespace {

constexpr const char* kPlayScene = "ScenePlay";
constexpr const char* kResultScene = "SceneResult";
constexpr const char* kTitleScene = "SceneTitle";
// How long a drawer waits for the backend's doodle before it scribbles instead.
constexpr double kLookupSeconds = 4;
// A result plan that led nowhere (the button refused, an advertisement in the way) is made again.
constexpr double kResultAgainSeconds = 20;
// Overlays are looked for this often: finding a button walks the whole UI.
constexpr double kOverlayEvery = 0.5;
constexpr int kMostNetErrors = 3;
// The drawing leaves this many seconds of the turn for the guessers and the taps around it.
constexpr float kDrawMargin = 4;
constexpr int kMostDrawAttempts = 3;
// How long a guesser looks for the guessing panel's opening message before it answers regardless.
constexpr double kMessageLookSeconds = 1.5;
// Seconds into a turn its picture is taken (some strokes are in, the guess not yet made), and into
// the result (the ranks are revealed); a bot that takes pictures stays at the result a while longer.
constexpr double kTurnPictureAfter = 4;
constexpr double kResultPictureAfter = 6;
constexpr double kResultPictureStay = 8;

}  // namespace

BotBrain::BotBrain(engine::World& world, BrainOptions options, std::unique_ptr<script::PlayView> play,
                   engine::RenderSystem* render)
    : world_(world),
      options_(std::move(options)),
      play_(std::move(play)),
      render_(render),
      input_(world),
      rng_(options_.seed) {
  world_.Hooks().Add(*this);
}

BotBrain::~BotBrain() { world_.Hooks().Remove(*this); }

void BotBrain::Say(const std::string& line) { engine::LogInfo("bot: " + line); }

void BotBrain::Fail(const std::string& why) {
  failed_ = true;
  plan_.reset();
  engine::LogError("bot failed: " + why);
  world_.Quit();
}

int BotBrain::ExitCode() {
  if (!done_ && !failed_) {
    failed_ = true;
    engine::LogError("bot failed: the game stopped after " + std::to_string(matchesPlayed_) + " of " +
                     std::to_string(options_.matches) + " matches");
  }
  return failed_ ? kFailedExitCode : 0;
}

void BotBrain::BeginFrame() {
  if (done_ || failed_) return;
  double now = world_.Time().UnscaledTime();
  WatchProgress(now);
  if (failed_) return;
  WatchLines(now);
  TakePictures(now);
  if (plan_) return StepPlan(now);
  if (HandleOverlays(now)) return;
  Decide(now);
  if (plan_) StepPlan(now);
}

// ---- plans ----

void BotBrain::Start(std::string what, json actions, std::vector<std::string> states) {
  plan_.emplace();
  plan_->what = std::move(what);
  plan_->actions = std::move(actions);
  plan_->scene = scene_;
  plan_->states = std::move(states);
}

bool BotBrain::PlanValid() const {
  if (plan_->scene != scene_) return false;
  return plan_->states.empty() ||
         std::find(plan_->states.begin(), plan_->states.end(), state_) != plan_->states.end();
}

void BotBrain::StepPlan(double now) {
  Plan& plan = *plan_;
  if (!plan.verb) {
    // Between two actions: a plan whose part of the match is over goes.
    if (plan.next >= plan.actions.size() || !PlanValid()) return plan_.reset();
    base::Result<script::ScriptAction> action = script::ParseAction(plan.actions[plan.next],
                                                                    static_cast<int>(plan.next) + 1);
    if (!action) {
      Say("dropped " + plan.what + ": " + action.Message());
      return plan_.reset();
    }
    ++plan.next;
    std::string described = action.Value().Describe();
    engine::LogInfo("bot: " + plan.what + ": " + described.substr(0, 100));
    plan.verb = script::MakeVerb(action.Value());
  }
  script::ScriptContext context{world_, input_, *play_, now};
  script::StepResult result = plan.verb->Step(context);
  if (result.kind == script::StepResult::Kind::Failed) {
    Say("gave up " + plan.what + ": " + result.why);
    return plan_.reset();
  }
  if (result.kind == script::StepResult::Kind::Done) plan.verb.reset();
}

// ---- what the game shows ----

bool BotBrain::InTurn() const { return state_ == "draw" || state_ == "quiz" || state_ == "next_turn"; }

// Out of a turn (between two, or out of the play scene), the next turn is planned afresh.
void BotBrain::EndTurn() {
  turnPlanned_ = false;
  turnShot_ = false;
  messageTried_ = false;
  firstLineAt_ = -1;
  lookupAt_ = -1;
  drawAttempts_ = 0;
  recorded_.reset();
  lookup_.Cancel();
}

void BotBrain::WatchProgress(double now) {
  std::string scene = world_.ActiveSceneName();
  std::string state = scene == kPlayScene ? play_->StateName() : "";
  if (scene != scene_ || state != state_) {
    scene_ = std::move(scene);
    state_ = std::move(state);
    changedAt_ = now;
    if (!InTurn()) EndTurn();
    // A retry goes from the result straight into the next match's play scene: the next result is
    // a new one whichever scene comes in between.
    if (scene_ != kResultScene) {
      resultShot_ = false;
      resultAt_ = -1;
    }
    return;
  }
  if (now - changedAt_ > options_.stuckSeconds) {
    Fail("stuck in " + scene_ + (state_.empty() ? "" : " (" + state_ + ")") + " for " +
         std::to_string(static_cast<int>(now - changedAt_)) + " s");
  }
}

// A guesser's look at the drawing starts with the first line it sees, whatever the bot is doing then.
void BotBrain::WatchLines(double now) {
  if (state_ != "quiz" || firstLineAt_ >= 0 || play_->LinesShown() == 0) return;
  firstLineAt_ = now;
  Say("sees the first line");
}

// An advertisement to close or a network error to retry, over whatever scene.
bool BotBrain::HandleOverlays(double now) {
  if (now - overlaysAt_ < kOverlayEvery) return false;
  overlaysAt_ = now;
  if (script::FindTapPoint(world_, "ButtonNext")) {
    if (++netErrors_ > kMostNetErrors) {
      Fail("the network error panel came back " + std::to_string(netErrors_) + " times");
      return true;
    }
    Say("network error; retrying");
    Start("the network retry", json::array({{{"wait", Uniform(rng_, 1, 3)}}, {{"tap", "ButtonNext"}}}));
    return true;
  }
  if (script::FindTapPoint(world_, "ButtonClose")) {
    Start("closing the advertisement", json::array({{{"tap", "ButtonClose"}}}));
    return true;
  }
  return false;
}

// With a picture folder: one picture a few seconds into each turn, and one of each result.
void BotBrain::TakePictures(double now) {
  if (!render_ || options_.screenshotDir.empty()) return;
  char name[64];
  if ((state_ == "draw" || state_ == "quiz") && !turnShot_ && now - changedAt_ > kTurnPictureAfter) {
    turnShot_ = true;
    std::snprintf(name, sizeof name, "/turn%02d-%s.png", ++turnsPictured_, state_.c_str());
  } else if (scene_ == kResultScene && !resultShot_ && now - changedAt_ > kResultPictureAfter) {
    resultShot_ = true;
    std::snprintf(name, sizeof name, "/result%d.png", matchesPlayed_);
  } else {
    return;
  }
  render_->ScreenshotNextFrame(options_.screenshotDir + name);
}

void BotBrain::Decide(double now) {
  if (scene_ == kPlayScene) return DecidePlay(now);
  inRoomSaid_ = false;
  if (scene_ == kResultScene) return DecideResult(now);
  if (scene_ == kTitleScene && quitting_) {
    Say("done after " + std::to_string(matchesPlayed_) + " matches");
    done_ = true;
    world_.Quit();
  }
}

void BotBrain::DecidePlay(double now) {
  if (!inRoomSaid_) {
    inRoomSaid_ = true;
    Say("in a room");
  }
  if (!InTurn()) return;
  if (turnPlanned_) {
    if (state_ == "draw") DrawMore();
    return;
  }
  if (state_ == "quiz" && !messageTried_) {
    // The guessing panel opens with a message over the canvas (it pops in over a few frames); a
    // person taps it away to watch.
    if (script::FindTapPoint(world_, "PanelMessage")) {
      messageTried_ = true;
      Start("closing the message",
            json::array({{{"wait", Uniform(rng_, 0.5, 1.5)}}, {{"tap", "PanelMessage"}, {"timeout", 3}}}),
            {"quiz"});
      return;
    }
    if (now - changedAt_ < kMessageLookSeconds) return;
    messageTried_ = true;
  }
  if (state_ == "quiz") {
    double sinceFirstLine = firstLineAt_ < 0 ? -1 : now - firstLineAt_;
    if (!GuessDue(sinceFirstLine, play_->TimeLeft())) return;
    turnPlanned_ = true;
    if (sinceFirstLine < 0) Say("no line came; answers before the time is up");
    Start("the guess", GuessPlan(rng_, options_.accuracy, options_.chatChance, play_->TimeLeft(), sinceFirstLine),
          {"quiz", "next_turn"});
  } else if (state_ == "draw") {
    DecideDraw(now);
  }
}

// The drawing's plan is over and the turn still wants a drawing: the finish was refused (too few
// lines) or a step gave up. A few more strokes and the finish button again.
void BotBrain::DrawMore() {
  if (++drawAttempts_ > kMostDrawAttempts) return;
  json plan = ScribblePlan(rng_, 2);
  plan.push_back({{"finish", true}, {"timeout", 5}});
  Start("more strokes", std::move(plan), {"draw"});
}

// The drawer asks the backend for a doodle of the theme first and draws when the reply is in
// (or has kept it waiting too long).
void BotBrain::DecideDraw(double now) {
  if (lookupAt_ < 0) {
    lookupAt_ = now;
    lookup_.Find(play_->Theme(), rng_, [this](Drawing drawing) { recorded_ = std::move(drawing); });
    return;
  }
  if (!recorded_ && now - lookupAt_ < kLookupSeconds) return;
  turnPlanned_ = true;
  float seconds = std::max(2.0f, std::min(static_cast<float>(options_.drawShare) * play_->TimeLeft(),
                                          play_->TimeLeft() - kDrawMargin));
  json strokes = recorded_ ? ReplayPlan(*recorded_, seconds) : json::array();
  Say(std::string(strokes.empty() ? "scribbles " : "redraws a doodle of ") + play_->Theme() + " in " +
      std::to_string(static_cast<int>(seconds)) + " s");
  if (strokes.empty()) strokes = ScribblePlan(rng_, seconds);
  // The theme shows over the canvas first; a tap closes it.
  json plan = json::array({{{"tap", "PanelMessage"}, {"timeout", 20}}});
  for (json& a : strokes) plan.push_back(std::move(a));
  plan.push_back({{"wait", Uniform(rng_, 0.3, 1.0)}});
  plan.push_back({{"finish", true}, {"timeout", 5}});
  Start("the drawing", std::move(plan), {"draw"});
}

void BotBrain::DecideResult(double now) {
  if (resultAt_ < 0) {
    ++matchesPlayed_;
    Say("at the result of match " + std::to_string(matchesPlayed_));
  } else if (now - resultAt_ < kResultAgainSeconds) {
    return;
  }
  resultAt_ = now;
  bool retry = options_.matches == 0 || matchesPlayed_ < options_.matches;
  quitting_ = !retry;
  json plan = ResultPlan(rng_, options_.chatChance, retry);
  if (render_ && !options_.screenshotDir.empty()) plan.insert(plan.begin(), json{{"wait", kResultPictureStay}});
  Start("the result", std::move(plan));
}

}  // namespace quibbo::bot
