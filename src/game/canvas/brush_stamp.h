// The canvas's stamp material: composites one brush stamp of one colour into an
// RGBA buffer on the CPU, touching only the stamp's footprint. Takes the same
// parameters a stamp shader would: "_Pos" (stamp centre in texture
// coordinates, y up), "_BrashSize" (buffer height / brush size), "_BrashTex"
// (alpha mask) and "_Aspect" (width / height), plus the colour.
// Not thread-safe: one owner.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/image.h"
#include "engine/render/pixel_rect.h"
#include "engine/render/vector_math.h"

namespace quibbo {

using engine::PixelRect;

class BrushStamp {
 public:
  void SetBrashSize(float brashSize);
  void SetAspect(float aspect) { aspect_ = aspect; }
  void SetBrashTex(std::shared_ptr<const engine::Image> brush);
  void SetColor(engine::ColorF color);

  // Composites one stamp centred at `pos` (texture coordinates) into `target`
  // in place and returns the pixels it touched (clipped to the image).
  PixelRect Stamp(engine::Image& target, engine::Vec2 pos);

 private:
  static constexpr int kPhases = 4;  // sub-pixel placement in quarters of a pixel
  void Rebuild(int targetHeight);

  float brashSize_ = 1;
  float aspect_ = 1;
  std::shared_ptr<const engine::Image> brush_;
  std::array<std::uint16_t, 4> color_{0, 0, 0, 256};  // 0..256 fixed point
  // Coverage (0..256) of each footprint pixel for each sub-pixel phase.
  std::vector<std::uint16_t> masks_;
  int maskSide_ = 0;
  float footprint_ = 0;  // brush diameter in pixels
  int builtForHeight_ = -1;
};

}  // namespace quibbo
