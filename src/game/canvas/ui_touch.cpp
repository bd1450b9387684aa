/*
 * Routes each frame's touches to registered areas. An update first resets the areas, then converts
 * each touch to camera-relative world units and gives it to the first area that contains it. The
 * list stays sorted by ascending prio because insertion keeps it so. Elements share ownership of
 * their areas and read the results there.
 */
#include "game/canvas/ui_touch.h"

#include "engine/input/input.h"
#include "engine/world.h"

#include <algorithm>

namespace quibbo {
namespace {

engine::Vec2 ScreenToWorld(const FittedCamera& camera, engine::Vec2 p) {
  engine::Vec3 w = camera.ScreenToWorld(p);
  // Subtracting the camera's position keeps areas fixed on screen while the camera moves.
  return {w.x - camera.position.x, w.y - camera.position.y};
}

}  // namespace

bool UITouch::TouchArea::EvaluateTouch(engine::Vec2 p) const {
  engine::Vec2 d = p - center;
  // The circle's radius is half the width passed in: w = 2, h = 0 gives radius 1. Points on the
  // edge count as inside.
  if (h05 <= 0) return d.x * d.x + d.y * d.y <= w05 * w05;
  return d.x * d.x <= w05 * w05 && d.y * d.y <= h05 * h05;
}

void UITouch::TouchArea::Reset() {
  state = State::None;
  touchP = {};
  touchV = {};
}

UITouch::State UITouch::StateForPhase(engine::TouchPhase phase) {
  // Indexed by the phase's numeric value, so the entries must follow that enum's order.
  static constexpr State kTable[5] = {State::Press, State::Touch, State::Touch, State::Release, State::Release};
  int i = static_cast<int>(phase);
  return i >= 0 && i < 5 ? kTable[i] : State::None;
}

std::shared_ptr<UITouch::TouchArea> UITouch::AddTouchArea(engine::Vec2 center, float w, float h, int prio) {
  auto area = std::make_shared<TouchArea>();
  area->center = center;
  area->w05 = w / 2;
  area->h05 = h / 2;
  area->prio = prio;
  // With prios 1, 2, 2, 3 a new 2 lands before both others, so among equals the newest is tested
  // first.
  auto at = std::find_if(areas_.begin(), areas_.end(), [&](const auto& a) { return a->prio >= prio; });
  areas_.insert(at, area);
  return area;
}

void UITouch::RemoveTouchArea(const std::shared_ptr<TouchArea>& area) { std::erase(areas_, area); }

void UITouch::Update(const std::vector<engine::Touch>& touches, const FittedCamera& camera) {
  for (auto& area : areas_) area->Reset();
  for (const engine::Touch& touch : touches) {
    engine::Vec2 wp = ScreenToWorld(camera, touch.position);
    engine::Vec2 wv = wp - ScreenToWorld(camera, touch.position - touch.deltaPosition);
    State s = StateForPhase(touch.phase);
    for (auto& area : areas_) {
      if (!area->EvaluateTouch(wp)) continue;
      // With several touches in one area the strongest state wins, but position and movement come
      // from the last touch handled.
      if (s > area->state) area->state = s;
      area->touchP = wp;
      area->touchV = wv;
      break;
    }
  }
}

UITouch& UITouch::Create() {
  if (I && !I->IsDestroyed()) return *I;
  engine::World& world = *engine::World::Current();
  for (engine::Object* root : world.Roots()) {
    if (UITouch* found = root->GetComponentInChildren<UITouch>()) return *(I = found);
  }
  return world.CreateObject("UITouch").AddComponent<UITouch>();
}

void UITouch::Awake() {
  if (!I || I->IsDestroyed()) I = this;
}

void UITouch::Update() {
  const engine::Input* input = engine::Input::Current();
  if (!input || !CameraUtil::main) return;
  Update(input->Touches(), *CameraUtil::main);
}

void UITouch::OnDestroy() {
  if (I == this) I = nullptr;
}

}  // namespace quibbo
