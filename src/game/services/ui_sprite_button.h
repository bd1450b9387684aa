// A world-space sprite button that darkens while pressed: it registers a
// touch area with the scene's touch service and picks its tint from the
// area's state every frame. Main thread only.
#pragma once

#include <memory>

#include "engine/render/vector_math.h"
#include "game/drawing/ui_touch.h"

namespace quibbo {

class UISpriteButton {
 public:
  float wide = 0;  // touch area size; 0 derives it from the sprite
  float high = 0;
  int prio = 0;
  engine::ColorF c0;  // normal colour
  engine::ColorF c1;  // pressed colour

  // Each channel to the fourth power, alpha 1: a darker shade.
  static engine::ColorF PressedColor(engine::ColorF c);

  // Takes the sprite's colour and bounds and registers the touch area at `localPosition`.
  void Awake(UITouch& touch, engine::ColorF spriteColor, engine::Vec2 spriteBounds, engine::Vec2 localPosition);
  // The tint for this frame.
  engine::ColorF Tint() const;
  const std::shared_ptr<UITouch::TouchArea>& area() const { return area_; }

 private:
  std::shared_ptr<UITouch::TouchArea> area_;
};

}  // namespace quibbo
