#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"

namespace engine {
namespace {

constexpr int kMaskSide = 128;

Uint8 Byte(float f) { return static_cast<Uint8>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255)); }

// A white disc whose alpha falls off as `profile(r)` (r in 0..1 from the centre), as a texture.
template <class Profile>
SDL_Texture* MakeMask(SDL_Renderer* renderer, Profile profile) {
  std::vector<Uint32> pixels(kMaskSide * kMaskSide);
  const float half = kMaskSide * 0.5f;
  for (int y = 0; y < kMaskSide; ++y) {
    for (int x = 0; x < kMaskSide; ++x) {
      float dx = x + 0.5f - half, dy = y + 0.5f - half;
      float r = std::sqrt(dx * dx + dy * dy) / half;
      Uint32 a = Byte(profile(r, half));
      pixels[y * kMaskSide + x] = (a << 24) | 0x00ffffffu;
    }
  }
  SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kMaskSide,
                                     kMaskSide);
  if (!t) return nullptr;
  SDL_UpdateTexture(t, nullptr, pixels.data(), kMaskSide * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  return t;
}

}  // namespace

base::Result<std::unique_ptr<Renderer>> Renderer::Create(SDL_Window* window, int width, int height, bool software) {
  std::unique_ptr<Renderer> r(new Renderer());
  if (window) {
    if (!software)
      r->renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!r->renderer_) {
      r->renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
      r->software_ = true;
    }
  } else {
    r->surface_ = SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32,
                                                 SDL_PIXELFORMAT_ABGR8888);
    if (!r->surface_) return base::Fail(std::string("no surface: ") + SDL_GetError());
    r->renderer_ = SDL_CreateSoftwareRenderer(r->surface_);
    r->software_ = true;
  }
  if (!r->renderer_) return base::Fail(std::string("no renderer: ") + SDL_GetError());
  SDL_SetRenderDrawBlendMode(r->renderer_, SDL_BLENDMODE_BLEND);
  r->roundMask_ = MakeMask(r->renderer_, [](float d, float half) {
    return std::clamp((1.0f - d) * half + 0.5f, 0.0f, 1.0f);  // one-pixel anti-aliased rim
  });
  r->shadowMask_ = MakeMask(r->renderer_, [](float d, float) {
    float t = std::clamp(1.0f - d, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
  });
  return r;
}

Renderer::~Renderer() {
  for (auto& [image, cached] : textures_) SDL_DestroyTexture(cached.texture);
  if (roundMask_) SDL_DestroyTexture(roundMask_);
  if (shadowMask_) SDL_DestroyTexture(shadowMask_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

void Renderer::BeginFrame(Vec2 designSize, ColorF bars, ColorF background) {
  SDL_GetRendererOutputSize(renderer_, &outputWidth_, &outputHeight_);
  view_ = FitView(static_cast<float>(outputWidth_), static_cast<float>(outputHeight_), designSize);
  SDL_SetRenderDrawColor(renderer_, Byte(bars.r), Byte(bars.g), Byte(bars.b), 255);
  SDL_RenderClear(renderer_);
  FillRect({-designSize.x / 2, -designSize.y / 2, designSize.x, designSize.y}, background);
}

SDL_Vertex Renderer::ToSdl(const Vertex2D& v) const {
  Vec2 s = view_.ToScreen(v.position);
  return {{s.x, view_.screenHeight - s.y},
          {Byte(v.color.r), Byte(v.color.g), Byte(v.color.b), Byte(v.color.a)},
          {v.uv.x, v.uv.y}};
}

void Renderer::FillRect(const RectF& r, ColorF c) {
  std::vector<Vertex2D> v{{{r.x, r.y}, c, {}},
                          {{r.x + r.w, r.y}, c, {}},
                          {{r.x + r.w, r.y + r.h}, c, {}},
                          {{r.x, r.y + r.h}, c, {}}};
  DrawGeometry(nullptr, v, {0, 1, 2, 0, 2, 3});
}

// Corners from the mask's quadrants, edges and middle from its solid centre,
// as plain copies (far faster than triangles on the software renderer).
void Renderer::NineSlice(SDL_Texture* mask, int maskSide, const RectF& r, float corner, ColorF color) {
  if (!mask || r.w <= 0 || r.h <= 0) return;
  corner = std::clamp(corner, 0.0f, std::min(r.w, r.h) * 0.5f);
  // Screen columns and rows (top to bottom), on whole pixels so slices meet without cracks.
  Vec2 tl = view_.ToScreen({r.x, r.y + r.h}), br = view_.ToScreen({r.x + r.w, r.y});
  float c = std::round(corner * view_.fit.pixelsPerUnit);
  float x0 = std::round(tl.x), x3 = std::round(br.x);
  float y0 = std::round(view_.screenHeight - tl.y), y3 = std::round(view_.screenHeight - br.y);
  c = std::min({c, std::floor((x3 - x0) / 2), std::floor((y3 - y0) / 2)});
  const float xs[4] = {x0, x0 + c, x3 - c, x3};
  const float ys[4] = {y0, y0 + c, y3 - c, y3};
  const int half = maskSide / 2;
  const int ss[4] = {0, half - 1, half + 1, maskSide};  // mask texels: corner, centre column, corner
  SDL_SetTextureColorMod(mask, Byte(color.r), Byte(color.g), Byte(color.b));
  SDL_SetTextureAlphaMod(mask, Byte(color.a));
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      SDL_FRect dst{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
      if (dst.w <= 0 || dst.h <= 0) continue;
      SDL_Rect src{ss[i], ss[j], ss[i + 1] - ss[i], ss[j + 1] - ss[j]};
      SDL_RenderCopyF(renderer_, mask, &src, &dst);
    }
  }
  SDL_SetTextureColorMod(mask, 255, 255, 255);
  SDL_SetTextureAlphaMod(mask, 255);
}

void Renderer::FillRoundedRect(const RectF& r, float radius, ColorF color) {
  if (radius <= 0) return FillRect(r, color);
  NineSlice(roundMask_, kMaskSide, r, radius, color);
}

void Renderer::DrawShadow(const RectF& r, float radius, float blur, ColorF color) {
  RectF grown{r.x - blur, r.y - blur, r.w + 2 * blur, r.h + 2 * blur};
  NineSlice(shadowMask_, kMaskSide, grown, radius + 2 * blur, color);
}

SDL_Texture* Renderer::TextureOf(const Image& image, const PixelRect* changed) {
  if (image.Empty()) return nullptr;
  CachedTexture& c = textures_[&image];
  c.used = true;
  if (c.texture && (c.width != image.Width() || c.height != image.Height())) {
    SDL_DestroyTexture(c.texture);
    c.texture = nullptr;
  }
  if (!c.texture) {
    c.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING, image.Width(),
                                  image.Height());
    if (!c.texture) {
      LogError(std::string("texture: ") + SDL_GetError());
      textures_.erase(&image);
      return nullptr;
    }
    SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(c.texture, SDL_ScaleModeLinear);
    c.width = image.Width();
    c.height = image.Height();
    c.version = image.Version() + 1;  // force the first upload
    changed = nullptr;
  }
  if (c.version != image.Version()) {
    if (changed && !changed->Empty()) {
      SDL_Rect rect{changed->x0, changed->y0, changed->x1 - changed->x0, changed->y1 - changed->y0};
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
    return Vertex2D{{c.x + dx * cs - dy * sn, c.y + dx * sn + dy * cs}, tint, {u, v}};
  };
  float hw = r.w / 2, hh = r.h / 2;
  std::vector<SDL_Vertex> v{ToSdl(corner(-hw, -hh, 0, 1)), ToSdl(corner(hw, -hh, 1, 1)),
                            ToSdl(corner(hw, hh, 1, 0)), ToSdl(corner(-hw, hh, 0, 0))};
  int idx[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_, texture, v.data(), 4, idx, 6);
}

void Renderer::DrawGeometry(const Image* image, const std::vector<Vertex2D>& vertices,
                            const std::vector<int>& indices) {
  if (vertices.empty()) return;
  SDL_Texture* texture = image ? TextureOf(*image) : nullptr;
  std::vector<SDL_Vertex> v;
  v.reserve(vertices.size());
  for (const Vertex2D& x : vertices) v.push_back(ToSdl(x));
  SDL_RenderGeometry(renderer_, texture, v.data(), static_cast<int>(v.size()),
                     indices.empty() ? nullptr : indices.data(), static_cast<int>(indices.size()));
}

void Renderer::Present() {
  SDL_RenderPresent(renderer_);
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
  Image image(outputWidth_, outputHeight_);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ABGR8888, image.MutableData(), outputWidth_ * 4) !=
      0)
    return base::Fail(std::string("cannot read the frame: ") + SDL_GetError());
  image.Touch();
  return image;
}

}  // namespace engine
