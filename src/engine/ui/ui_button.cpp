/*
 * Draws a raised face over a darker base and turns pointer calls into clicks. The pointer methods
 * keep pressed_, which CurrentColor, ContentOffset and Draw read, so colour, label shift and face
 * position change together.
 */
#include "engine/ui/ui_button.h"

#include "engine/object.h"

namespace engine {

ColorF UiButton::CurrentColor() const {
  if (!interactable) return disabledColor;
  return pressed_ ? Darken(color) : color;
}

Vec2 UiButton::ContentOffset() const {
  float s = GetObject().LossyScale().y;
  return {0, pressed_ ? -lip / 2 * s : 0};
}

void UiButton::Draw(DrawContext& context) {
  float a = EffectiveAlpha();
  if (a <= 0) return;
  RectF r = WorldRect();
  float s = GetObject().LossyScale().y;
  float half = lip / 2 * s;
  // With lip 8, scale 1 and height 100, the raised face spans 4 to 96 and the base 0 to 92; a
  // press drops the face by the same 4 units as ContentOffset.
  RectF face{r.x, r.y + half, r.w, r.h - 2 * half};
  ColorF c = WithAlpha(CurrentColor(), a);
  RectF base{r.x, r.y, r.w, r.h - 2 * half};
  if (shadow.blur > 0) {
    RectF cast{r.x + shadow.offset.x * s, r.y + shadow.offset.y * s, r.w, r.h};
    context.renderer.DrawShadow(cast, cornerRadius * s, shadow.blur * s, WithAlpha(shadow.color, a),
                                CoversShadow(c) ? &base : nullptr);
  }
  if (pressed_) {
    DrawFace(context, base, c);
    return;
  }
  DrawFace(context, base, Darken(c, 0.72f));
  DrawFace(context, face, c);
}

void UiButton::OnPointerDown(const PointerEvent&) { pressed_ = interactable; }

void UiButton::OnPointerDrag(const PointerEvent& e) { pressed_ = interactable && e.inside; }

void UiButton::OnPointerUp(const PointerEvent& e) {
  bool click = pressed_ && e.inside && interactable;
  // Cleared before Click, so handlers see the button as released.
  pressed_ = false;
  if (click) Click();
}

void UiButton::Click() {
  // A handler may destroy this button or add handlers: walk a copy, stop once destroyed.
  auto handlers = handlers_;
  for (auto& handler : handlers) {
    if (IsDestroyed()) return;
    handler();
  }
}

}  // namespace engine
