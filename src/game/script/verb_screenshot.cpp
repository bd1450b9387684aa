// screenshot: the picture of this frame, written as PNG while the script goes
// on, so one run can show several moments of a turn. The run must draw its
// frames: the game draws headless frames when its script takes pictures.
#include "game/script/script_verbs.h"

namespace quibbo::script {
namespace {

class ScreenshotVerb : public ScriptVerb {
 public:
  explicit ScreenshotVerb(std::string path) : path_(std::move(path)) {}

  StepResult Step(ScriptContext& context) override {
    if (!context.render) return StepResult::Failed("this run draws no frames");
    if (!asked_) {
      // The runner steps at the frame's start, so the frame drawn at its end is this one.
      context.render->ScreenshotNextFrame(path_);
      asked_ = true;
      return StepResult::Running();
    }
    if (!context.render->ScreenshotWritten()) return StepResult::Failed(context.render->ScreenshotError());
    return StepResult::Done();
  }

 private:
  std::string path_;
  bool asked_ = false;
};

}  // namespace

std::unique_ptr<ScriptVerb> MakeScreenshot(const ScriptAction& action) {
  return std::make_unique<ScreenshotVerb>(action.arg.get<std::string>());
}

}  // namespace quibbo::script
