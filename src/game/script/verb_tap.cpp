// tap and tap_text: a finger down at a button's centre, up in the next frame.
#include <cmath>

#include "game/script/script_targets.h"
#include "game/script/script_verbs.h"

namespace quibbo::script {
namespace {

// Needs at least three steps: with a button that holds still, the first step records its centre,
// the second finds the same centre and presses, and the third lifts and reports done. Once
// pressed, the finder is not asked again.
class TapVerb : public TimedVerb {
 public:
  TapVerb(TapPointFinder find, double timeout) : TimedVerb(timeout), find_(std::move(find)) {}

  StepResult Step(ScriptContext& context) override {
    if (pressed_) return Lift(context);
    base::Result<engine::Vec2> point = find_(context);
    // The clock starts at the first lookup that fails, and the reason of the latest failed lookup
    // becomes the script's failure line.
    if (!point) return TimedOut(context) ? StepResult::Failed(point.Message()) : StepResult::Running();
    // A button that still moves (a panel popping in) could slip from under
    // the finger before it lifts: press only once it held still for a frame.
    engine::Vec2 seen = point.Value();
    // Compared with the previous point found, under half a pixel on each axis: x going from 100.0
    // to 100.4 counts as still, 100 to 103 does not. seenOnce_ keeps the first point from being
    // compared with an at_ that was never set.
    bool still = seenOnce_ && std::abs(seen.x - at_.x) < 0.5f && std::abs(seen.y - at_.y) < 0.5f;
    at_ = seen;
    seenOnce_ = true;
    if (!still) return StepResult::Running();
    if (!context.input.FingerDown(kScriptFinger, at_)) return StepResult::Failed(context.input.Error());
    pressed_ = true;
    return StepResult::Running();
  }

 private:
  // Lifts at the stored point, so it works even if the button moved or vanished after the press.
  StepResult Lift(ScriptContext& context) {
    if (!context.input.FingerUp(kScriptFinger, at_)) return StepResult::Failed(context.input.Error());
    return StepResult::Done();
  }

  TapPointFinder find_;
  engine::Vec2 at_;
  bool seenOnce_ = false;
  bool pressed_ = false;
};

class SequenceVerb : public ScriptVerb {
 public:
  explicit SequenceVerb(std::vector<std::unique_ptr<ScriptVerb>> verbs) : verbs_(std::move(verbs)) {}

  StepResult Step(ScriptContext& context) override {
    if (next_ >= verbs_.size()) return StepResult::Done();
    StepResult result = verbs_[next_]->Step(context);
    if (result.kind != StepResult::Kind::Done) return result;
    // The next verb gets its first step in the following frame, so two verbs never inject input in
    // the same one; after the last verb the sequence is done at once.
    return ++next_ < verbs_.size() ? StepResult::Running() : StepResult::Done();
  }

 private:
  std::vector<std::unique_ptr<ScriptVerb>> verbs_;
  std::size_t next_ = 0;
};

}  // namespace

bool TimedVerb::TimedOut(const ScriptContext& context) {
  // A negative started_ means the clock is not running yet. With a time-out of 10 and a first call
  // at 3.0, this turns true from 13.0 on; a time-out of 0 is true on the first call.
  if (started_ < 0) started_ = context.now;
  return context.now - started_ >= timeout_;
}

std::unique_ptr<ScriptVerb> MakeTapAt(TapPointFinder find, double timeout) {
  return std::make_unique<TapVerb>(std::move(find), timeout);
}

std::unique_ptr<ScriptVerb> MakeTapOn(std::function<base::Result<std::string>(ScriptContext&)> name,
                                      double timeout) {
  return MakeTapAt(
      [name = std::move(name)](ScriptContext& context) {
        base::Result<std::string> target = name(context);
        // An unknown name is passed on as a failed lookup, so the tap keeps waiting for it until
        // the time-out instead of failing at once.
        if (!target) return base::Result<engine::Vec2>(base::Fail(target.Message()));
        return FindTapPoint(context.world, target.Value());
      },
      timeout);
}

std::unique_ptr<ScriptVerb> MakeSequence(std::vector<std::unique_ptr<ScriptVerb>> verbs) {
  return std::make_unique<SequenceVerb>(std::move(verbs));
}

std::unique_ptr<ScriptVerb> MakeTap(const ScriptAction& action) {
  std::string name = action.arg.get<std::string>();
  return MakeTapOn([name](ScriptContext&) { return base::Result<std::string>(name); },
                   action.Timeout(kDefaultTapTimeout));
}

std::unique_ptr<ScriptVerb> MakeTapText(const ScriptAction& action) {
  std::string label = action.arg.get<std::string>();
  return MakeTapAt([label](ScriptContext& context) { return FindTextButton(context.world, label); },
                   action.Timeout(kDefaultTapTimeout));
}

}  // namespace quibbo::script
