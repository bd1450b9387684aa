// A world-space sprite: a texture (or a flat rounded shape when none) of
// `size` design units centred on its object, turned with it, tinted by
// `color`. Drawn in the world pass, before the UI. Main thread only.
#pragma once

#include <memory>

#include "engine/image.h"
#include "engine/render/drawable.h"

namespace engine {

class SpriteRenderer : public Drawable {
 public:
  std::shared_ptr<const Image> image;
  ColorF color{1, 1, 1, 1};
  Vec2 size{100, 100};
  float cornerRadius = 0;  // for the flat shape

  // The sprite's size in world units, with its object's scale.
  Vec2 Bounds() const;
  void Draw(DrawContext& context) override;
};

}  // namespace engine
