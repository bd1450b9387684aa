#include "game/canvas/brush_stamp.h"

#include <algorithm>
#include <cmath>

namespace quibbo {
namespace {

// Brush alpha at texture position (u, v) in 0..1, u right, v down; bilinear,
// transparent outside.
float SampleAlpha(const engine::Image& brush, float u, float v) {
  int w = brush.Width(), h = brush.Height();
  float fx = u * w - 0.5f, fy = v * h - 0.5f;
  int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
  float tx = fx - x0, ty = fy - y0;
  auto at = [&](int x, int y) -> float {
    if (x < 0 || y < 0 || x >= w || y >= h) return 0.0f;
    return brush.Data()[4 * (static_cast<std::size_t>(y) * w + x) + 3] / 255.0f;
  };
  float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * tx;
  float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * tx;
  return top + (bottom - top) * ty;
}

// Without a brush texture a stamp is a hard disc (with a one-pixel rim).
float DiscAlpha(float u, float v, float diameter) {
  float dx = (u - 0.5f) * diameter, dy = (v - 0.5f) * diameter;
  float edge = diameter * 0.5f - std::sqrt(dx * dx + dy * dy) + 0.5f;
  return std::clamp(edge, 0.0f, 1.0f);
}

std::uint16_t ToFixed(float f) { return static_cast<std::uint16_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 256)); }

}  // namespace

void BrushStamp::SetBrashSize(float brashSize) {
  if (brashSize != brashSize_) builtForHeight_ = -1;
  brashSize_ = brashSize;
}

void BrushStamp::SetBrashTex(std::shared_ptr<const engine::Image> brush) {
  if (brush != brush_) builtForHeight_ = -1;
  brush_ = std::move(brush);
}

void BrushStamp::SetColor(engine::ColorF color) {
  color_ = {ToFixed(color.r), ToFixed(color.g), ToFixed(color.b), ToFixed(color.a)};
}

void BrushStamp::Rebuild(int targetHeight) {
  builtForHeight_ = targetHeight;
  footprint_ = brashSize_ > 0 ? targetHeight / brashSize_ : 0.0f;
  if (!(footprint_ > 0) || !std::isfinite(footprint_)) {
    maskSide_ = 0;
    masks_.clear();
    return;
  }
  maskSide_ = static_cast<int>(std::ceil(footprint_)) + 1;
  masks_.assign(static_cast<std::size_t>(kPhases * kPhases) * maskSide_ * maskSide_, 0);
  bool textured = brush_ && !brush_->Empty();
  for (int py = 0; py < kPhases; ++py) {
    for (int px = 0; px < kPhases; ++px) {
      std::uint16_t* mask = &masks_[static_cast<std::size_t>(py * kPhases + px) * maskSide_ * maskSide_];
      float fx = float(px) / kPhases, fy = float(py) / kPhases;
      for (int j = 0; j < maskSide_; ++j) {
        for (int i = 0; i < maskSide_; ++i) {
          float u = (i + 0.5f - fx) / footprint_, v = (j + 0.5f - fy) / footprint_;
          float a = textured ? SampleAlpha(*brush_, u, v) : DiscAlpha(u, v, footprint_);
          mask[j * maskSide_ + i] = ToFixed(a);
        }
      }
    }
  }
}

PixelRect BrushStamp::Stamp(engine::Image& target, engine::Vec2 pos) {
  if (builtForHeight_ != target.Height()) Rebuild(target.Height());
  if (maskSide_ == 0 || !std::isfinite(pos.x) || !std::isfinite(pos.y)) return {};
  const int w = target.Width(), h = target.Height();
  // Footprint origin in pixels (rows from the top), split into whole pixels and a phase.
  float left = pos.x * w - footprint_ * 0.5f;
  float top = (1.0f - pos.y) * h - footprint_ * 0.5f;
  if (!(left > -footprint_ - 2 && left < w + 1 && top > -footprint_ - 2 && top < h + 1)) return {};
  int ix = static_cast<int>(std::floor(left)), iy = static_cast<int>(std::floor(top));
  int phx = std::min(kPhases - 1, static_cast<int>((left - ix) * kPhases));
  int phy = std::min(kPhases - 1, static_cast<int>((top - iy) * kPhases));
  const std::uint16_t* mask = &masks_[static_cast<std::size_t>(phy * kPhases + phx) * maskSide_ * maskSide_];

  PixelRect rect{std::max(ix, 0), std::max(iy, 0), std::min(ix + maskSide_, w), std::min(iy + maskSide_, h)};
  if (rect.Empty()) return {};
  const std::uint32_t cr = color_[0] * 255u, cg = color_[1] * 255u, cb = color_[2] * 255u, ca = color_[3];
  std::uint8_t* data = target.MutableData();
  for (int y = rect.y0; y < rect.y1; ++y) {
    const std::uint16_t* m = mask + (y - iy) * maskSide_ + (rect.x0 - ix);
    std::uint8_t* p = data + 4 * (static_cast<std::size_t>(y) * w + rect.x0);
    for (int x = rect.x0; x < rect.x1; ++x, ++m, p += 4) {
      std::uint32_t a = (*m * ca) >> 8;  // 0..256
      if (a == 0) continue;
      std::uint32_t keep = 256 - a;
      // (src * keep + colour * a) / 256, with the colour in 0..256 fixed point.
      p[0] = static_cast<std::uint8_t>((p[0] * keep + ((cr * a) >> 8)) >> 8);
      p[1] = static_cast<std::uint8_t>((p[1] * keep + ((cg * a) >> 8)) >> 8);
      p[2] = static_cast<std::uint8_t>((p[2] * keep + ((cb * a) >> 8)) >> 8);
      p[3] = static_cast<std::uint8_t>((p[3] * keep + 255u * a) >> 8);
    }
  }
  target.Touch();
  return rect;
}

}  // namespace quibbo
