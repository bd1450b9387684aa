// A UI panel or image: a flat colour or a texture tinted by it, rounded
// corners, an optional soft shadow below; the look of cards, chips, badges and
// button faces. Catches touches by default (a card blocks what lies under it).
// Main thread only.
#pragma once

#include <memory>

#include "engine/image.h"
#include "engine/ui/ui_element.h"

namespace engine {

struct Shadow {
  float blur = 0;  // design units; 0: no shadow
  Vec2 offset{0, -6};
  ColorF color{0.35f, 0.22f, 0.1f, 0.18f};
};

class UiImage : public UiElement {
 public:
  UiImage() { raycastTarget = true; }

  ColorF color{1, 1, 1, 1};
  float cornerRadius = 0;  // design units; textured images are drawn square
  std::shared_ptr<const Image> texture;
  Shadow shadow;

  void Draw(DrawContext& context) override;

 protected:
  // The colour this frame (buttons darken it while pressed).
  virtual ColorF CurrentColor() const { return color; }
  void DrawFace(DrawContext& context, const RectF& rect, ColorF color) const;
  // Whether a face in `face` hides the middle of its own shadow (a plain opaque shape).
  bool CoversShadow(ColorF face) const;
};

}  // namespace engine
