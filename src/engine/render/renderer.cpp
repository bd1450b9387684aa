/*
 * Draws fills, rounded rectangles, shadows, images and triangles through an SDL renderer on a
 * window or on an offscreen surface. BeginFrame() measures the output and sets the view that later
 * calls use to turn design units with y up into pixels with y down, so it has to come first in a
 * frame. Rounded shapes and shadows share one nine-slice routine that works from two alpha masks
 * made in Create(). Image textures are cached by the image's address, uploaded again when its
 * version changes, and dropped by Present() if the frame didn't use them.
 */
#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/log.h"

namespace engine {
namespace {

// Must be even: the centre then falls between two texels, and NineSlice() takes those two as its
// middle slice.
constexpr int kMaskSide = 128;

// Whether `a` lies inside `b` (pixel rectangles).
bool Inside(const SDL_FRect& a, const SDL_FRect& b) {
  return a.x >= b.x && a.y >= b.y && a.x + a.w <= b.x + b.w && a.y + a.h <= b.y + b.h;
}

// Clamps before scaling, so 1.5 gives 255 instead of wrapping round; 0.5 gives 128.
Uint8 Byte(float f) { return static_cast<Uint8>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255)); }

}  // namespace

// A white disc whose alpha falls off as `profile(r)` (r in 0..1 from the centre), as a texture.
template <class Profile>
Renderer::SliceMask Renderer::MakeMask(SDL_Renderer* renderer, Profile profile) {
  std::vector<Uint32> pixels(kMaskSide * kMaskSide);
  const float half = kMaskSide * 0.5f;
  for (int y = 0; y < kMaskSide; ++y) {
    for (int x = 0; x < kMaskSide; ++x) {
      // Measures from texel centres, so the offsets run evenly from -63.5 to 63.5.
      float dx = x + 0.5f - half, dy = y + 0.5f - half;
      // Exceeds 1 in the corners of the square, up to about 1.4, so a profile has to cope with
      // values beyond the rim.
      float r = std::sqrt(dx * dx + dy * dy) / half;
      Uint32 a = Byte(profile(r, half));
      // White with only the alpha varying, so that SDL's colour modulation can give the mask any
      // tint.
      pixels[y * kMaskSide + x] = (a << 24) | 0x00ffffffu;
    }
  }
  SliceMask mask;
  // The column next to the centre, top to bottom; by symmetry also the row, left to right.
  for (int y = 0; y < kMaskSide; ++y) {
    mask.edge.push_back(static_cast<Uint8>(pixels[y * kMaskSide + kMaskSide / 2 - 1] >> 24));
  }
  SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kMaskSide,
                                     kMaskSide);
  // The mask goes back without a texture, and NineSlice() then draws nothing.
  if (!t) return mask;
  SDL_UpdateTexture(t, nullptr, pixels.data(), kMaskSide * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  mask.texture = t;
  return mask;
}

base::Result<std::unique_ptr<Renderer>> Renderer::Create(SDL_Window* window, int width, int height, bool software) {
  std::unique_ptr<Renderer> r(new Renderer());
  if (window) {
    if (!software)
      r->renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Reached when software was asked for and also when no accelerated renderer could be made.
    if (!r->renderer_) {
      r->renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
      r->software_ = true;
    }
  } else {
    // At least one pixel each way, so a zero size still gives a surface.
    r->surface_ = SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32,
                                                 SDL_PIXELFORMAT_ABGR8888);
    if (!r->surface_) return base::Fail(std::string("no surface: ") + SDL_GetError());
    r->renderer_ = SDL_CreateSoftwareRenderer(r->surface_);
    r->software_ = true;
  }
  if (!r->renderer_) return base::Fail(std::string("no renderer: ") + SDL_GetError());
  // Blending is the resting state that other drawing counts on; FillPixels() leaves it for opaque
  // fills and restores it.
  SDL_SetRenderDrawBlendMode(r->renderer_, SDL_BLENDMODE_BLEND);
  r->roundMask_ = MakeMask(r->renderer_, [](float d, float half) {
    // With half = 64, alpha is 1 up to 63.5 texels from the centre, 0.5 at 64 and 0 from 64.5 on.
    return std::clamp((1.0f - d) * half + 0.5f, 0.0f, 1.0f);  // one-pixel anti-aliased rim
  });
  r->shadowMask_ = MakeMask(r->renderer_, [](float d, float) {
    float t = std::clamp(1.0f - d, 0.0f, 1.0f);
    // A smooth step with no visible edge at either end: t = 0.25 gives about 0.16, t = 0.5 gives
    // 0.5.
    return t * t * (3 - 2 * t);
  });
  return r;
}

Renderer::~Renderer() {
  // Textures go before the renderer they belong to, and the surface last, because the software
  // renderer draws into it.
  for (auto& [image, cached] : textures_) SDL_DestroyTexture(cached.texture);
  if (roundMask_.texture) SDL_DestroyTexture(roundMask_.texture);
  if (shadowMask_.texture) SDL_DestroyTexture(shadowMask_.texture);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

void Renderer::BeginFrame(Vec2 designSize, ColorF bars, ColorF background) {
  // Asked anew each frame, so a resized window gets a matching view.
  SDL_GetRendererOutputSize(renderer_, &outputWidth_, &outputHeight_);
  view_ = FitView(static_cast<float>(outputWidth_), static_cast<float>(outputHeight_), designSize);
  SDL_SetRenderDrawColor(renderer_, Byte(bars.r), Byte(bars.g), Byte(bars.b), 255);
  // Clears the whole output in the bar colour; the design area is then painted over it, and what
  // remains visible are the bars.
  SDL_RenderClear(renderer_);
  FillRect({-designSize.x / 2, -designSize.y / 2, designSize.x, designSize.y}, background);
}

SDL_Vertex Renderer::ToSdl(const Vertex2D& v) const {
  Vec2 s = view_.ToScreen(v.position);
  // Flips y for SDL: on a screen 1000 pixels high, y = 200 from the bottom becomes 800 from the
  // top.
  return {{s.x, view_.screenHeight - s.y},
          {Byte(v.color.r), Byte(v.color.g), Byte(v.color.b), Byte(v.color.a)},
          {v.uv.x, v.uv.y}};
}

SDL_FRect Renderer::PixelRectOf(const RectF& r) const {
  Vec2 tl = view_.ToScreen({r.x, r.y + r.h}), br = view_.ToScreen({r.x + r.w, r.y});
  // Rounds the edges, not the size, so rectangles that share an edge meet without a gap or
  // overlap. Edges at 10.4 and 20.6 become 10 and 21, a width of 11.
  float x0 = std::round(tl.x), x1 = std::round(br.x);
  float y0 = std::round(view_.screenHeight - tl.y), y1 = std::round(view_.screenHeight - br.y);
  return {x0, y0, x1 - x0, y1 - y0};
}

void Renderer::FillRect(const RectF& r, ColorF c) { FillPixels(PixelRectOf(r), c); }

void Renderer::FillPixels(const SDL_FRect& px, ColorF c) {
  if (px.w <= 0 || px.h <= 0) return;
  // A rectangle fill, not triangles: on the software renderer an opaque fill
  // is a plain memory fill, and a blended one a single pass.
  const bool opaque = Byte(c.a) == 255;
  if (opaque) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
  SDL_RenderFillRectF(renderer_, &px);
  if (opaque) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// Corners from the mask's quadrants as plain copies (far faster than
// triangles on the software renderer). Along an edge every line of pixels has
// the one alpha of its mask row, so the edges are runs of filled lines, and
// the middle, where both masks are solid, a plain fill, or nothing where an
// opaque body will be drawn over it: fills are many times faster than
// stretched, tinted copies on the software renderer.
void Renderer::NineSlice(const SliceMask& mask, const RectF& r, float corner, ColorF color,
                         const SDL_FRect* covered) {
  if (!mask.texture || r.w <= 0 || r.h <= 0) return;
  // At most half the shorter side: a corner of 30 on a 100 x 40 rectangle becomes 20.
  corner = std::clamp(corner, 0.0f, std::min(r.w, r.h) * 0.5f);
  // Screen columns and rows (top to bottom), on whole pixels so slices meet without cracks.
  const SDL_FRect px = PixelRectOf(r);
  const float x0 = px.x, x3 = px.x + px.w, y0 = px.y, y3 = px.y + px.h;
  float c = std::round(corner * view_.fit.pixelsPerUnit);
  // Clamped again in whole pixels, so opposite corners can't overlap: a width of 41 allows 20 and
  // leaves one column between them.
  c = std::min({c, std::floor((x3 - x0) / 2), std::floor((y3 - y0) / 2)});
  const float xs[4] = {x0, x0 + c, x3 - c, x3};
  const float ys[4] = {y0, y0 + c, y3 - c, y3};
  const int side = static_cast<int>(mask.edge.size()), half = side / 2;
  // For a side of 128 these are 0, 63, 65 and 128: corners of 63 texels around a centre of two.
  const int ss[4] = {0, half - 1, half + 1, side};  // mask texels: corner, centre column, corner
  SDL_SetTextureColorMod(mask.texture, Byte(color.r), Byte(color.g), Byte(color.b));
  SDL_SetTextureAlphaMod(mask.texture, Byte(color.a));
  // Steps of 2 visit the outer slices 0 and 2 only, which are the four corners.
  for (int j = 0; j < 3; j += 2) {
    for (int i = 0; i < 3; i += 2) {
      SDL_FRect dst{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
      if (dst.w <= 0 || dst.h <= 0) continue;
      SDL_Rect src{ss[i], ss[j], ss[i + 1] - ss[i], ss[j + 1] - ss[j]};
      SDL_RenderCopyF(renderer_, mask.texture, &src, &dst);
    }
  }
  // The mask is shared between calls, so its tint is taken off again.
  SDL_SetTextureColorMod(mask.texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(mask.texture, 255);
  for (int k = 0; k < 3; k += 2) {
    // Top and bottom edges line by line, left and right column by column.
    FillEdge(mask, ss[k], ss[k + 1], ys[k], ys[k + 1], color, [&](float from, float n) {
      return SDL_FRect{xs[1], from, xs[2] - xs[1], n};
    });
    FillEdge(mask, ss[k], ss[k + 1], xs[k], xs[k + 1], color, [&](float from, float n) {
      return SDL_FRect{from, ys[1], n, ys[2] - ys[1]};
    });
  }
  const SDL_FRect middle{xs[1], ys[1], xs[2] - xs[1], ys[2] - ys[1]};
  // Skips the costly middle only when it lies wholly under the covered area; a partial overlap is
  // filled in full.
  if (!covered || !Inside(middle, *covered)) FillPixels(middle, color);
}

template <class Lines>
void Renderer::FillEdge(const SliceMask& mask, int s0, int s1, float d0, float d1, ColorF color, Lines lines) {
  // NineSlice() passes whole pixel positions, so the cast loses nothing.
  const int n = static_cast<int>(d1 - d0);
  if (n <= 0) return;
  // Each output line shows the mask texel under its centre, as a stretched copy would.
  auto alphaAt = [&](int k) {
    return mask.edge[static_cast<std::size_t>(s0 + ((2 * k + 1) * (s1 - s0)) / (2 * n))];
  };
  // Neighbouring lines of equal alpha are joined into one fill, and fully transparent runs are
  // left out.
  for (int k = 0; k < n;) {
    const Uint8 a = alphaAt(k);
    int end = k + 1;
    while (end < n && alphaAt(end) == a) ++end;
    if (a > 0) {
      ColorF tinted = color;
      // Multiplies two alphas in 0..255 and scales back to 0..1: 128 and 128 give about 0.25.
      tinted.a = static_cast<float>(Byte(color.a) * a) / (255.0f * 255.0f);
      FillPixels(lines(d0 + static_cast<float>(k), static_cast<float>(end - k)), tinted);
    }
    k = end;
  }
}

void Renderer::FillRoundedRect(const RectF& r, float radius, ColorF color) {
  if (radius <= 0) return FillRect(r, color);
  NineSlice(roundMask_, r, radius, color, nullptr);
}

void Renderer::DrawShadow(const RectF& r, float radius, float blur, ColorF color, const RectF* opaqueOver) {
  // The shadow reaches `blur` beyond the body on each side.
  RectF grown{r.x - blur, r.y - blur, r.w + 2 * blur, r.h + 2 * blur};
  // Only the straight part of the body hides what lies under it for sure.
  std::optional<SDL_FRect> covered;
  if (opaqueOver) {
    // The rounded corners lie in the left and right strips cut off here. A 200 x 100 body with
    // radius 20 keeps a band of 160 x 100.
    const float inset = std::min(radius, std::min(opaqueOver->w, opaqueOver->h) / 2);
    SDL_FRect band = PixelRectOf({opaqueOver->x + inset, opaqueOver->y, opaqueOver->w - 2 * inset, opaqueOver->h});
    // Less the body's anti-aliased rim.
    covered = SDL_FRect{band.x + 1, band.y + 1, band.w - 2, band.h - 2};
  }
  // The corner is measured from the grown edge: radius 10 and blur 6 give 22, so the falloff ends
  // 16 units inside the body.
  NineSlice(shadowMask_, grown, radius + 2 * blur, color, covered ? &*covered : nullptr);
}

// Gives the cached texture for an image, creating or refreshing it as needed, or null for an empty
// image or a failed creation. The cache keeps ownership. `changed` limits the upload to one
// rectangle, so the texture must already hold the rest of the picture.
SDL_Texture* Renderer::TextureOf(const Image& image, const PixelRect* changed) {
  if (image.Empty()) return nullptr;
  CachedTexture& c = textures_[&image];
  // Keeps the entry through the next Present().
  c.used = true;
  // An SDL texture can't change size, so a resized image gets a new one.
  if (c.texture && (c.width != image.Width() || c.height != image.Height())) {
    SDL_DestroyTexture(c.texture);
    c.texture = nullptr;
  }
  if (!c.texture) {
    c.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING, image.Width(),
                                  image.Height());
    if (!c.texture) {
      LogError(std::string("texture: ") + SDL_GetError());
      // Leaves no entry without a texture behind; `c` dangles after this, hence the immediate
      // return.
      textures_.erase(&image);
      return nullptr;
    }
    SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(c.texture, SDL_ScaleModeLinear);
    c.width = image.Width();
    c.height = image.Height();
    c.version = image.Version() + 1;  // force the first upload
    // A new texture holds nothing yet, so a partial upload would leave the rest undefined.
    changed = nullptr;
  }
  if (c.version != image.Version()) {
    // An empty rectangle uploads nothing, yet the new version is still noted. Null means the whole
    // image.
    if (changed && !changed->Empty()) {
      SDL_Rect rect{changed->x0, changed->y0, changed->x1 - changed->x0, changed->y1 - changed->y0};
      // Address of the rectangle's first pixel: for (10, 2) in an image 100 wide, 4 * (2 * 100 +
      // 10) = 840 bytes in. The pitch stays that of the full image row.
      const std::uint8_t* start = image.Data() + 4 * (static_cast<std::size_t>(rect.y) * image.Width() + rect.x);
      SDL_UpdateTexture(c.texture, &rect, start, image.Width() * 4);
    } else if (!changed) {
      SDL_UpdateTexture(c.texture, nullptr, image.Data(), image.Width() * 4);
    }
    c.version = image.Version();
  }
  return c.texture;
}

void Renderer::DrawImage(const Image& image, const RectF& r, ColorF tint, const PixelRect* changed) {
  DrawTexture(TextureOf(image, changed), r, tint);
}

void Renderer::DrawTexture(SDL_Texture* texture, const RectF& r, ColorF tint, float rotationDegrees) {
  if (!texture) return;
  if (rotationDegrees == 0) {
    // Unturned: a plain copy, which the software renderer blits many times faster than triangles.
    Vec2 bl = view_.ToScreen({r.x, r.y}), tr = view_.ToScreen({r.x + r.w, r.y + r.h});
    // The edges keep their fractions here, unlike those of the fills.
    SDL_FRect dst{bl.x, view_.screenHeight - tr.y, tr.x - bl.x, tr.y - bl.y};
    SDL_SetTextureColorMod(texture, Byte(tint.r), Byte(tint.g), Byte(tint.b));
    SDL_SetTextureAlphaMod(texture, Byte(tint.a));
    SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    return;
  }
  Vec2 c{r.x + r.w / 2, r.y + r.h / 2};
  float rad = rotationDegrees * 0.0174532925f, cs = std::cos(rad), sn = std::sin(rad);
  auto corner = [&](float dx, float dy, float u, float v) {
    // Turns the corner about the rectangle's centre, counter-clockwise because design y points up.
    return Vertex2D{{c.x + dx * cs - dy * sn, c.y + dx * sn + dy * cs}, tint, {u, v}};
  };
  float hw = r.w / 2, hh = r.h / 2;
  // The bottom corners take v = 1, since image row 0 is the top.
  std::vector<SDL_Vertex> v{ToSdl(corner(-hw, -hh, 0, 1)), ToSdl(corner(hw, -hh, 1, 1)),
                            ToSdl(corner(hw, hh, 1, 0)), ToSdl(corner(-hw, hh, 0, 0))};
  int idx[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_, texture, v.data(), 4, idx, 6);
}

void Renderer::DrawGeometry(const Image* image, const std::vector<Vertex2D>& vertices,
                            const std::vector<int>& indices) {
  if (vertices.empty()) return;
  // Without a texture the triangles show their vertex colours alone.
  SDL_Texture* texture = image ? TextureOf(*image) : nullptr;
  std::vector<SDL_Vertex> v;
  v.reserve(vertices.size());
  for (const Vertex2D& x : vertices) v.push_back(ToSdl(x));
  // With no indices, SDL takes the vertices in order, three to a triangle.
  SDL_RenderGeometry(renderer_, texture, v.data(), static_cast<int>(v.size()),
                     indices.empty() ? nullptr : indices.data(), static_cast<int>(indices.size()));
}

void Renderer::Present() {
  SDL_RenderPresent(renderer_);
  // Drops textures unused since the previous Present() and clears the mark on the others. An image
  // that skips a frame is uploaded anew when it returns.
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (!it->second.used) {
      SDL_DestroyTexture(it->second.texture);
      it = textures_.erase(it);
    } else {
      it->second.used = false;
      ++it;
    }
  }
}

base::Result<Image> Renderer::ReadPixels() const {
  // Sized from the last BeginFrame(), so a frame must have been started.
  Image image(outputWidth_, outputHeight_);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ABGR8888, image.MutableData(), outputWidth_ * 4) !=
      0)
    return base::Fail(std::string("cannot read the frame: ") + SDL_GetError());
  image.Touch();
  return image;
}

}  // namespace engine
