// Draws a frame in design units (origin at the centre, y up) onto the window
// through SDL's accelerated renderer, or its software renderer when there is
// none, when asked, and always when there is no window (headless: an
// offscreen surface of the screen's size). Letterboxes the design, keeps one
// texture per engine::Image (uploaded again only when the image changed, and
// then only its changed pixels when told), draws rounded panels with soft
// shadows and textured meshes, and reads the frame back for screenshots.
// Main thread only.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/status.h"
#include "engine/image.h"
#include "engine/render/letterbox.h"
#include "engine/render/pixel_rect.h"
#include "engine/render/vector_math.h"

namespace engine {

// A rectangle in design units: bottom-left corner and size.
struct RectF {
  float x = 0, y = 0, w = 0, h = 0;
  bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

struct Vertex2D {
  Vec2 position;  // design units
  ColorF color;
  Vec2 uv;
};

class Renderer {
 public:
  // `window` may be null (headless); then width x height pixels offscreen.
  static base::Result<std::unique_ptr<Renderer>> Create(SDL_Window* window, int width, int height, bool software);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Starts a frame: the whole output in `bars`, the design area in `background`.
  void BeginFrame(Vec2 designSize, ColorF bars, ColorF background);
  const DesignView& View() const { return view_; }
  int OutputWidth() const { return outputWidth_; }
  int OutputHeight() const { return outputHeight_; }
  bool IsSoftware() const { return software_; }
  SDL_Renderer* Sdl() const { return renderer_; }

  void FillRect(const RectF& r, ColorF color);
  // A panel with rounded corners (radius in design units), anti-aliased.
  void FillRoundedRect(const RectF& r, float radius, ColorF color);
  // A soft shadow around `r`, spreading `blur` design units. `opaqueOver`, when
  // given, is an opaque body drawn over it next: what it hides is not drawn.
  void DrawShadow(const RectF& r, float radius, float blur, ColorF color, const RectF* opaqueOver = nullptr);
  // `image` stretched over `r`. When given, `changed` holds every pixel that
  // changed since the last draw of this image, so only those are uploaded.
  void DrawImage(const Image& image, const RectF& r, ColorF tint, const PixelRect* changed = nullptr);
  // `image` with rounded corners: the image clipped by a rounded mask.
  void DrawTexture(SDL_Texture* texture, const RectF& r, ColorF tint, float rotationDegrees = 0);
  // Triangles in design units, textured by `image` (none: flat colours).
  void DrawGeometry(const Image* image, const std::vector<Vertex2D>& vertices, const std::vector<int>& indices);

  // The texture that shows `image`, uploaded when its version changed.
  SDL_Texture* TextureOf(const Image& image, const PixelRect* changed = nullptr);

  // Shows the frame and lets go of textures of images not drawn in it.
  void Present();
  // The current frame's pixels (call before Present).
  base::Result<Image> ReadPixels() const;

 private:
  struct CachedTexture {
    SDL_Texture* texture = nullptr;
    std::uint64_t version = 0;
    int width = 0, height = 0;
    bool used = false;
  };

  // A rounded shape's alpha as a white texture, and its centre column's alphas.
  struct SliceMask {
    SDL_Texture* texture = nullptr;
    std::vector<Uint8> edge;
  };

  Renderer() = default;
  template <class Profile>
  static SliceMask MakeMask(SDL_Renderer* renderer, Profile profile);
  // `covered`: pixels an opaque body will cover, where the middle need not be drawn.
  void NineSlice(const SliceMask& mask, const RectF& r, float cornerUnits, ColorF color, const SDL_FRect* covered);
  // The edge between mask texels s0..s1 drawn over output pixels d0..d1 across
  // it; `lines(from, n)` is the rectangle of n lines from `from`.
  template <class Lines>
  void FillEdge(const SliceMask& mask, int s0, int s1, float d0, float d1, ColorF color, Lines lines);
  // The whole pixels `r` covers on the output.
  SDL_FRect PixelRectOf(const RectF& r) const;
  void FillPixels(const SDL_FRect& px, ColorF color);
  SDL_Vertex ToSdl(const Vertex2D& v) const;

  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // headless target
  bool software_ = false;
  int outputWidth_ = 0, outputHeight_ = 0;
  DesignView view_;
  SliceMask roundMask_;
  SliceMask shadowMask_;
  std::unordered_map<const Image*, CachedTexture> textures_;
};

}  // namespace engine
