// A behaviour the render system draws every frame, in tree order: world-space
// drawables (sprites, meshes) first, then the UI under the root "Canvas", so
// later siblings cover earlier ones. Inactive objects and disabled drawables
// are skipped. Main thread only.
#pragma once

#include "engine/behaviour.h"
#include "engine/render/renderer.h"
#include "engine/ui/font_library.h"

namespace engine {

// What a drawable draws with during one frame.
struct DrawContext {
  Renderer& renderer;
  FontLibrary& fonts;
};

class Drawable : public Behaviour {
 public:
  virtual void Draw(DrawContext& context) = 0;
};

// The design size every scene is laid out in (portrait, units).
inline constexpr Vec2 kDesignSize{900, 1400};

}  // namespace engine
