// A world-space sprite button that darkens while pressed: it registers a
// touch area with the scene's touch service and picks its tint from the
// area's state every frame. As a behaviour it takes the SpriteRenderer on
// its object and the scene's UITouch. Main thread only.
#pragma once

#include <memory>

#include "engine/behaviour.h"
#include "engine/lifetime.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/vector_math.h"
#include "game/canvas/ui_touch.h"

namespace quibbo {

class UISpriteButton : public engine::Behaviour {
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

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  std::shared_ptr<UITouch::TouchArea> area_;
  engine::Weak<engine::SpriteRenderer> sr_;
  engine::Weak<UITouch> touch_;
};

}  // namespace quibbo
