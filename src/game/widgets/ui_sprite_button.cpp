/*
 * Ties a sprite's colour to a touch area: Awake stores both colours and registers the area, Update
 * repaints the sprite from the area's state, and OnDestroy takes the area back out.
 */
#include "game/widgets/ui_sprite_button.h"

#include "engine/log.h"
#include "engine/object.h"

namespace quibbo {

engine::ColorF UISpriteButton::PressedColor(engine::ColorF c) {
  // Channels of 0 and 1 stay put, while 0.5 becomes 0.0625.
  auto p4 = [](float v) { return v * v * v * v; };
  return {p4(c.r), p4(c.g), p4(c.b), 1.0f};
}

void UISpriteButton::Awake(UITouch& touch, engine::ColorF spriteColor, engine::Vec2 spriteBounds,
                           engine::Vec2 localPosition) {
  c0 = spriteColor;
  c1 = PressedColor(c0);
  if (wide == 0) wide = spriteBounds.x + 16;
  if (high == 0) high = spriteBounds.y + 16;
  area_ = touch.AddTouchArea(localPosition, wide, high, prio);
}

void UISpriteButton::Awake() {
  engine::SpriteRenderer* sprite = GetObject().GetComponent<engine::SpriteRenderer>();
  if (!sprite) {
    engine::LogError("UISpriteButton on " + GetObject().Path() + " has no sprite");
    // Leaving here keeps `sr_`, `touch_` and `area_` empty, so Update and OnDestroy then do
    // nothing.
    return;
  }
  sr_ = sprite;
  UITouch& touch = UITouch::Create();
  touch_ = &touch;
  engine::Vec3 local = GetObject().LocalPosition();
  Awake(touch, sprite->color, sprite->Bounds(), {local.x, local.y});
}

void UISpriteButton::Update() {
  if (engine::SpriteRenderer* sprite = sr_.Get()) sprite->color = Tint();
}

void UISpriteButton::OnDestroy() {
  if (UITouch* touch = touch_.Get()) touch->RemoveTouchArea(area_);
}

// A button without an area reads as not pressed.
engine::ColorF UISpriteButton::Tint() const { return area_ && area_->Touch() ? c1 : c0; }

}  // namespace quibbo
