/*
 * Draws the panel's shadow, then its face, both faded by the inherited alpha. UiButton replaces
 * Draw but shares DrawFace and CoversShadow, so changes to these reach buttons too.
 */
#include "engine/ui/ui_image.h"

#include "engine/object.h"

namespace engine {

void UiImage::DrawFace(DrawContext& context, const RectF& r, ColorF c) const {
  if (texture) {
    context.renderer.DrawTexture(context.renderer.TextureOf(*texture), r, c, GetObject().RotationZ());
  } else {
    float radius = cornerRadius * GetObject().LossyScale().y;
    context.renderer.FillRoundedRect(r, radius, c);
  }
}

// A texture may have see-through pixels and a translucent face lets the shadow show, so in both
// cases the whole shadow is needed.
bool UiImage::CoversShadow(ColorF face) const { return !texture && face.a >= 1.0f; }

void UiImage::Draw(DrawContext& context) {
  float a = EffectiveAlpha();
  if (a <= 0) return;
  RectF r = WorldRect();
  const ColorF face = WithAlpha(CurrentColor(), a);
  if (shadow.blur > 0) {
    float s = GetObject().LossyScale().y;
    RectF cast{r.x + shadow.offset.x * s, r.y + shadow.offset.y * s, r.w, r.h};
    context.renderer.DrawShadow(cast, cornerRadius * s, shadow.blur * s, WithAlpha(shadow.color, a),
                                CoversShadow(face) ? &r : nullptr);
  }
  DrawFace(context, r, face);
}

}  // namespace engine
