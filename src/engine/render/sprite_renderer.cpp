/*
 * Places a sprite as a rectangle centred on its object, then draws it as a tinted texture or a
 * flat rounded shape.
 */
#include "engine/render/sprite_renderer.h"

#include <cmath>

#include "engine/object.h"

namespace engine {

Vec2 SpriteRenderer::Bounds() const {
  Vec3 s = GetObject().LossyScale();
  // Mirroring gives a negative scale, and fabs keeps the width and height positive.
  return {size.x * std::fabs(s.x), size.y * std::fabs(s.y)};
}

void SpriteRenderer::Draw(DrawContext& context) {
  Vec3 p = GetObject().Position();
  Vec2 b = Bounds();
  RectF r{p.x - b.x / 2, p.y - b.y / 2, b.x, b.y};
  if (image) {
    context.renderer.DrawTexture(context.renderer.TextureOf(*image), r, color, GetObject().RotationZ());
  } else {
    context.renderer.FillRoundedRect(r, cornerRadius * GetObject().LossyScale().y, color);
  }
}

}  // namespace engine
