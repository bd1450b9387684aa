#include "game/canvas/canvas_textures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace quibbo {
namespace {

// Alpha 1 inside `solid` (as a fraction of the radius), easing to 0 at the rim.
// Outside `rimFrom` the colour eases to `rimTint`, which tints the ink there.
std::shared_ptr<const engine::Image> MakeRoundBrush(int size, float solid, float rimFrom = 1.0f,
                                                    float rimTint = 1.0f) {
  auto image = std::make_shared<engine::Image>(size, size, engine::Color32{255, 255, 255, 0});
  std::uint8_t* px = image->MutableData();
  float half = size * 0.5f;
  auto smooth = [](float t) { return t * t * (3.0f - 2.0f * t); };
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      float dx = (x + 0.5f - half) / half, dy = (y + 0.5f - half) / half;
      float r = std::sqrt(dx * dx + dy * dy);
      float a = smooth(std::clamp((1.0f - r) / (1.0f - solid), 0.0f, 1.0f));
      float rim = rimFrom < 1.0f ? smooth(std::clamp((r - rimFrom) / (solid - rimFrom), 0.0f, 1.0f)) : 0.0f;
      auto tint = static_cast<std::uint8_t>(std::lround((1.0f - (1.0f - rimTint) * rim) * 255.0f));
      std::uint8_t* p = px + 4 * (y * size + x);
      p[0] = p[1] = p[2] = tint;
      p[3] = static_cast<std::uint8_t>(std::lround(a * 255.0f));
    }
  }
  image->Touch();
  return image;
}

std::uint32_t Hash(std::uint32_t x, std::uint32_t y) {
  std::uint32_t h = x * 374761393u + y * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

// Smooth value noise in -1..1 with cells of `cell` pixels.
float ValueNoise(int x, int y, int cell) {
  int cx = x / cell, cy = y / cell;
  float fx = float(x % cell) / cell, fy = float(y % cell) / cell;
  auto corner = [](int i, int j) { return (Hash(i, j) & 0xffff) / 32767.5f - 1.0f; };
  float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  float top = corner(cx, cy) + (corner(cx + 1, cy) - corner(cx, cy)) * sx;
  float bottom = corner(cx, cy + 1) + (corner(cx + 1, cy + 1) - corner(cx, cy + 1)) * sx;
  return top + (bottom - top) * sy;
}

}  // namespace

// A marker: firm body, a soft edge of about a tenth of the radius.
std::shared_ptr<const engine::Image> MakeSoftBrush(int size) { return MakeRoundBrush(size, 0.86f); }

// White on the paper would not show while drawing: its outer fifth is tinted
// a little darker, a faint outline that lets the line be seen.
std::shared_ptr<const engine::Image> MakeWhiteBrush(int size) { return MakeRoundBrush(size, 0.9f, 0.7f, 0.72f); }

std::shared_ptr<const engine::Image> MakePaperGrain(int width, int height, engine::Color32 base) {
  auto image = std::make_shared<engine::Image>(width, height, base);
  std::uint8_t* px = image->MutableData();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      float grain = ValueNoise(x, y, 24) * 2.5f + ValueNoise(x + 7, y * 3, 5) * 1.5f +
                    ((Hash(x, y) & 0xff) / 255.0f - 0.5f) * 2.0f;
      std::uint8_t* p = px + 4 * (static_cast<std::size_t>(y) * width + x);
      p[0] = static_cast<std::uint8_t>(std::clamp(base.r + grain, 0.0f, 255.0f));
      p[1] = static_cast<std::uint8_t>(std::clamp(base.g + grain, 0.0f, 255.0f));
      p[2] = static_cast<std::uint8_t>(std::clamp(base.b + grain * 1.2f, 0.0f, 255.0f));
    }
  }
  image->Touch();
  return image;
}

}  // namespace quibbo
