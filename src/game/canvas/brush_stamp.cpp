/*
 * Draws a stroke by recording, for each pixel, how close the stroke's line has come to it, and
 * recomputing the pixel from the saved picture whenever it comes closer. Stamp rebuilds the lookup
 * tables if the brush or target height changed, finds the affected rectangle and lets Cover blend
 * inside it. BeginStroke sizes the per-pixel buffers that Cover indexes, so the target must keep
 * its size until EndStroke. Colours and alphas are fixed point with 256 as one.
 */
#include "game/canvas/brush_stamp.h"

#include <algorithm>
#include <cmath>

namespace quibbo {
namespace {

// The brush at texture position (u, v) in 0..1, u right, v down; bilinear,
// transparent outside. Channels 0..1.
engine::ColorF SampleBrush(const engine::Image& brush, float u, float v) {
  int w = brush.Width(), h = brush.Height();
  // Texel centres lie at half positions, hence the 0.5: with w = 4 and u = 0.5, fx is 1.5, halfway
  // between texels 1 and 2.
  float fx = u * w - 0.5f, fy = v * h - 0.5f;
  int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
  float tx = fx - x0, ty = fy - y0;
  float out[4] = {0, 0, 0, 0};
  for (int c = 0; c < 4; ++c) {
    auto at = [&](int x, int y) -> float {
      // Outside counts as transparent white, so blending across the edge fades the alpha without
      // darkening the tint.
      if (x < 0 || y < 0 || x >= w || y >= h) return c == 3 ? 0.0f : 1.0f;
      return brush.Data()[4 * (static_cast<std::size_t>(y) * w + x) + c] / 255.0f;
    };
    float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * tx;
    float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * tx;
    out[c] = top + (bottom - top) * ty;
  }
  return {out[0], out[1], out[2], out[3]};
}

// One maps to 256, not 255, so multiplying by it and shifting right by 8 changes nothing.
std::uint16_t ToFixed(float f) { return static_cast<std::uint16_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 256)); }

// Distance from p to the segment a..b.
float DistanceToSegment(engine::Vec2 p, engine::Vec2 a, engine::Vec2 b) {
  engine::Vec2 ab = b - a, ap = p - a;
  float len2 = ab.x * ab.x + ab.y * ab.y;
  // A segment of no length, as for a single dot, gives t = 0 and so the plain distance to a.
  float t = len2 > 0 ? std::clamp((ap.x * ab.x + ap.y * ab.y) / len2, 0.0f, 1.0f) : 0.0f;
  engine::Vec2 q = ap - ab * t;
  return std::sqrt(q.x * q.x + q.y * q.y);
}

}  // namespace

void BrushStamp::SetBrashSize(float brashSize) {
  // No image has height -1, so the next Stamp rebuilds the tables; setting the same size again
  // costs nothing.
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

// The brush's radial profile, read along its middle row; without a texture a
// hard disc with a one-pixel rim.
void BrushStamp::Rebuild(int targetHeight) {
  builtForHeight_ = targetHeight;
  footprint_ = brashSize_ > 0 ? targetHeight / brashSize_ : 0.0f;
  // Written as a negation so that NaN is caught too; a footprint of 0 makes Stamp return without
  // drawing.
  if (!(footprint_ > 0) || !std::isfinite(footprint_)) footprint_ = 0;
  alphaByLevel_.assign(kLevels + 1, 0);
  tintByLevel_.assign(kLevels + 1, {256, 256, 256});
  const bool textured = brush_ && !brush_->Empty();
  const float radius = footprint_ * 0.5f;
  for (int level = 1; level <= kLevels; ++level) {
    // Level 1024 reads the brush's centre, and level 512 gives t = 0.5 and reads at u = 0.75.
    float t = 1.0f - static_cast<float>(level) / kLevels;  // distance from the centre in radii
    if (textured) {
      engine::ColorF s = SampleBrush(*brush_, 0.5f + 0.5f * t, 0.5f);
      alphaByLevel_[level] = ToFixed(s.a);
      tintByLevel_[level] = {ToFixed(s.r), ToFixed(s.g), ToFixed(s.b)};
    } else {
      // With a radius of 10, level 1 gives an alpha of about 0.51, and from half a pixel inside
      // the rim the disc is solid.
      alphaByLevel_[level] = ToFixed(radius * (1.0f - t) + 0.5f);
    }
  }
}

void BrushStamp::PrepareStroke(const engine::Image& target) {
  inStroke_ = true;
  hasLast_ = false;
  // Only a new size reallocates. Otherwise closeness_ is already zero from ClearCoverage, and
  // under_ may keep old bytes because they are not read where closeness_ is 0.
  if (coverW_ != target.Width() || coverH_ != target.Height()) {
    coverW_ = target.Width();
    coverH_ = target.Height();
    const std::size_t n = static_cast<std::size_t>(coverW_) * coverH_;
    closeness_.assign(n, 0);
    under_.assign(n * 4, 0);
    strokeRect_ = {};
  }
}

void BrushStamp::BeginStroke(const engine::Image& target) {
  // Must come before PrepareStroke, since strokeRect_ is measured in the old buffer width.
  ClearCoverage();
  PrepareStroke(target);
}

void BrushStamp::EndStroke() {
  ClearCoverage();
  inStroke_ = false;
  hasLast_ = false;
}

// hasLast_ survives, so the next stamp still joins the last one, while zero closeness makes Cover
// save the new picture's pixels.
void BrushStamp::RestartStroke() { ClearCoverage(); }

void BrushStamp::ClearCoverage() {
  for (int y = strokeRect_.y0; y < strokeRect_.y1; ++y) {
    std::uint16_t* row = closeness_.data() + static_cast<std::size_t>(y) * coverW_;
    std::fill(row + strokeRect_.x0, row + strokeRect_.x1, std::uint16_t{0});
  }
  strokeRect_ = {};
}

PixelRect BrushStamp::Footprint(engine::Vec2 c, const engine::Image& target) const {
  // One pixel beyond the radius leaves room for rounding. Clamping comes before the casts, so a
  // far-off position cannot overflow an int; wholly outside the image, the rectangle ends before
  // it starts.
  const float reach = footprint_ * 0.5f + 1.0f;
  engine::Vec2 lo = c, hi = c;
  if (hasLast_) {
    lo = {std::min(c.x, last_.x), std::min(c.y, last_.y)};
    hi = {std::max(c.x, last_.x), std::max(c.y, last_.y)};
  }
  PixelRect rect{static_cast<int>(std::floor(std::max(lo.x - reach, 0.0f))),
                 static_cast<int>(std::floor(std::max(lo.y - reach, 0.0f))),
                 static_cast<int>(std::ceil(std::min(hi.x + reach, static_cast<float>(target.Width())))),
                 static_cast<int>(std::ceil(std::min(hi.y + reach, static_cast<float>(target.Height()))))};
  return rect;
}

PixelRect BrushStamp::Stamp(engine::Image& target, engine::Vec2 pos) {
  if (builtForHeight_ != target.Height()) Rebuild(target.Height());
  if (!(footprint_ > 0) || !std::isfinite(pos.x) || !std::isfinite(pos.y) || target.Empty()) return {};
  const bool ownStroke = !inStroke_;
  if (ownStroke) PrepareStroke(target);
  const int w = target.Width(), h = target.Height();
  const engine::Vec2 c{pos.x * w, (1.0f - pos.y) * h};  // pixels, rows from the top
  // A stamp that does not reach the one before it stays a dot of its own.
  if (hasLast_ && engine::Magnitude(c - last_) > footprint_) hasLast_ = false;
  // Depends on hasLast_ being settled above: the rectangle spans both centres only while the two
  // stamps are joined.
  PixelRect rect = Footprint(c, target);
  if (!rect.Empty()) {
    Cover(target, rect, hasLast_ ? last_ : c, c);
    strokeRect_.Add(rect);
    target.Touch();
  }
  // Recorded even when nothing was drawn, so a line coming back into the picture can join up from
  // its point outside.
  last_ = c;
  hasLast_ = true;
  if (ownStroke) EndStroke();
  return rect;
}

void BrushStamp::Cover(engine::Image& target, const PixelRect& rect, engine::Vec2 a, engine::Vec2 b) {
  const float radius = footprint_ * 0.5f;
  const float levelsPerPixel = kLevels / radius;
  const std::uint32_t ca = color_[3];
  std::uint8_t* data = target.MutableData();
  const int w = target.Width();
  for (int y = rect.y0; y < rect.y1; ++y) {
    for (int x = rect.x0; x < rect.x1; ++x) {
      float d = DistanceToSegment({x + 0.5f, y + 0.5f}, a, b);
      if (d >= radius) continue;
      const std::size_t i = static_cast<std::size_t>(y) * w + x;
      // With a radius of 10 there are 102.4 levels per pixel, so d = 5 gives 513. The added 1
      // keeps a covered pixel off 0, which means untouched, and the minimum caps d = 0 at 1024.
      const auto level = static_cast<std::uint16_t>(
          std::min(kLevels, static_cast<int>((radius - d) * levelsPerPixel) + 1));
      if (level <= closeness_[i]) continue;
      std::uint8_t* p = data + 4 * i;
      std::uint8_t* under = under_.data() + 4 * i;
      // The first touch saves the pixel; later, closer stamps blend from this copy, so ink never
      // piles on ink.
      if (closeness_[i] == 0) std::copy(p, p + 4, under);
      closeness_[i] = level;
      const std::uint32_t alpha = (alphaByLevel_[level] * ca) >> 8;  // 0..256
      const std::uint32_t keep = 256 - alpha;
      const auto& tint = tintByLevel_[level];
      for (int k = 0; k < 3; ++k) {
        const std::uint32_t ink = (color_[k] * tint[k] * 255u) >> 16;  // 0..255
        // With 200 underneath, black ink and alpha 128, the result is (200 * 128) >> 8 = 100. The
        // weights sum to 256, so the value fits a byte.
        p[k] = static_cast<std::uint8_t>((under[k] * keep + ink * alpha) >> 8);
      }
      p[3] = static_cast<std::uint8_t>((under[3] * keep + 255u * alpha) >> 8);
    }
  }
}

}  // namespace quibbo
