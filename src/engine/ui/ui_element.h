// The base of every UI component under the root object "Canvas": a rectangle
// of `size` design units centred on its object (scaled with it), an alpha
// that children inherit, whether it catches touches, and the pop-in every
// element does when it appears (its object's scale eases out from 0.9; an
// element inside one already popping does not pop again). Elements that take
// touches override the pointer calls; the UiCanvas routes touches to them.
// Main thread only.
#pragma once

#include <cstdint>

#include "engine/render/drawable.h"

namespace engine {

// One finger as a UI element sees it.
struct PointerEvent {
  std::int64_t fingerId = 0;
  Vec2 design;          // design units, origin at the centre, y up
  Vec2 screen;          // pixels, origin bottom-left, y up
  bool inside = false;  // over the element that took the touch
};

// Each channel times `factor` (alpha kept): the pressed look.
constexpr ColorF Darken(ColorF c, float factor = 0.8f) { return {c.r * factor, c.g * factor, c.b * factor, c.a}; }
constexpr ColorF WithAlpha(ColorF c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

class UiElement : public Drawable {
 public:
  Vec2 size{100, 100};
  float alpha = 1;
  bool raycastTarget = false;
  bool popIn = true;
  static constexpr float popSeconds = 0.18f;
  static constexpr float popFrom = 0.9f;

  // The element's rectangle in design units, with its parents' content offsets.
  RectF WorldRect() const;
  // Alpha times that of every UI element above it.
  float EffectiveAlpha() const;
  bool Popping() const { return popAge_ >= 0; }

  // --- Touches (for elements that take them) ---
  virtual bool HandlesPointer() const { return false; }
  virtual void OnPointerDown(const PointerEvent& /*e*/) {}
  // Every frame the finger stays down; `e.inside` says whether it is still over the element.
  virtual void OnPointerDrag(const PointerEvent& /*e*/) {}
  virtual void OnPointerUp(const PointerEvent& /*e*/) {}
  virtual void OnPointerCancel() {}

 protected:
  void Start() override;
  void Update() override;
  // Shifts what is drawn inside this element (a pressed button's face sinks).
  virtual Vec2 ContentOffset() const { return {}; }
  // Multiplies the alpha of the children (a disabled button dims its label).
  virtual float ContentAlpha() const { return 1; }
  // The parent's element, if it has one.
  const UiElement* ParentElement() const;

 private:
  float popAge_ = -1;  // seconds into the pop-in; negative when not popping
  Vec3 restScale_{1, 1, 1};
};

}  // namespace engine
