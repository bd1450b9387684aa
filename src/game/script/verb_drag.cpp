// drag: a finger put down at the path's first point, moved along the path at
// an even pace (one move per frame, at the place the elapsed time reaches)
// and lifted at its last point. Points are canvas rates of the canvas named
// by "on" (the drawing panel's DrawCanvas by default).
#include <algorithm>
#include <cmath>
#include <vector>

#include "game/script/script_targets.h"
#include "game/script/script_verbs.h"

namespace quibbo::script {
namespace {

using engine::Vec2;

constexpr double kDefaultDragSeconds = 0.5;
constexpr const char* kDefaultCanvas = "DrawCanvas";

float Distance(Vec2 a, Vec2 b) { return std::hypot(b.x - a.x, b.y - a.y); }

class DragVerb : public TimedVerb {
 public:
  DragVerb(std::vector<Vec2> rates, double seconds, std::string canvas, double timeout)
      : TimedVerb(timeout), rates_(std::move(rates)), seconds_(seconds), canvas_(std::move(canvas)) {}

  StepResult Step(ScriptContext& context) override {
    if (path_.empty()) return PutDown(context);
    if (lifted_) return StepResult::Done();
    return Move(context);
  }

 private:
  StepResult PutDown(ScriptContext& context) {
    base::Result<CanvasMap> map = FindCanvas(context.world, canvas_, rates_.front());
    if (!map) return TimedOut(context) ? StepResult::Failed(map.Message()) : StepResult::Running();
    // Mapped once: the stroke follows the canvas as it was when the finger went down.
    for (Vec2 rate : rates_) path_.push_back(map.Value()(rate));
    for (std::size_t i = 1; i < path_.size(); ++i) length_ += Distance(path_[i - 1], path_[i]);
    startedAt_ = context.now;
    at_ = path_.front();
    if (!context.input.FingerDown(kScriptFinger, at_)) return StepResult::Failed(context.input.Error());
    return StepResult::Running();
  }

  StepResult Move(ScriptContext& context) {
    double part = seconds_ > 0 ? (context.now - startedAt_) / seconds_ : 1;
    Vec2 next = PointAt(static_cast<float>(std::clamp(part, 0.0, 1.0)) * length_);
    if (next.x != at_.x || next.y != at_.y) {
      if (!context.input.FingerMove(kScriptFinger, next, next - at_))
        return StepResult::Failed(context.input.Error());
      at_ = next;
      return StepResult::Running();
    }
    // The finger lifts in the frame after it reached the end (and at once for a dot that has held its time).
    if (part < 1) return StepResult::Running();
    if (!context.input.FingerUp(kScriptFinger, at_)) return StepResult::Failed(context.input.Error());
    lifted_ = true;
    return StepResult::Done();
  }

  // The point `travelled` pixels along the path.
  Vec2 PointAt(float travelled) const {
    for (std::size_t i = 1; i < path_.size(); ++i) {
      float piece = Distance(path_[i - 1], path_[i]);
      if (travelled <= piece && piece > 0) {
        float t = travelled / piece;
        return {path_[i - 1].x + (path_[i].x - path_[i - 1].x) * t,
                path_[i - 1].y + (path_[i].y - path_[i - 1].y) * t};
      }
      travelled -= piece;
    }
    return path_.back();
  }

  std::vector<Vec2> rates_;
  double seconds_;
  std::string canvas_;
  std::vector<Vec2> path_;
  float length_ = 0;
  double startedAt_ = 0;
  Vec2 at_;
  bool lifted_ = false;
};

}  // namespace

std::unique_ptr<ScriptVerb> MakeDrag(const ScriptAction& action) {
  std::vector<Vec2> rates;
  for (const auto& p : action.arg) rates.push_back({p[0].get<float>(), p[1].get<float>()});
  double seconds = action.options.value("seconds", kDefaultDragSeconds);
  std::string canvas = action.options.value("on", std::string(kDefaultCanvas));
  return std::make_unique<DragVerb>(std::move(rates), seconds, std::move(canvas),
                                    action.Timeout(kDefaultTapTimeout));
}

}  // namespace quibbo::script
