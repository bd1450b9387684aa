// The canvas's stamp material: composites brush stamps of one colour into an
// RGBA buffer on the CPU, touching only each stamp's footprint. Takes the same
// parameters a stamp shader would: "_Pos" (stamp centre in texture
// coordinates, y up), "_BrashSize" (buffer height / brush size), "_BrashTex"
// (the brush: its alpha is the shape, its colour tints the ink) and "_Aspect"
// (width / height), plus the colour.
//
// Stamps of one stroke read as one marker line: each stamp that overlaps the
// one before it also fills the hull between the two, and a pixel keeps the
// strongest coverage any stamp of the stroke gave it instead of piling one
// stamp's soft rim over the next (which beads the edges of thick strokes).
// The picture under the stroke is kept per touched pixel so that the ink is
// laid over it once. Not thread-safe: one owner.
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

  // Stamps until EndStroke belong to one line on `target`.
  void BeginStroke(const engine::Image& target);
  void EndStroke();
  // The picture changed under an open stroke (a clear or an undo): the rest of
  // the stroke is laid over the new picture.
  void RestartStroke();

  // Composites one stamp centred at `pos` (texture coordinates) into `target`
  // in place and returns the pixels it touched (clipped to the image). Outside
  // a stroke the stamp is a stroke of its own.
  PixelRect Stamp(engine::Image& target, engine::Vec2 pos);

 private:
  // Closeness to the stroke's centre line in 1/kLevels of the radius: kLevels on the line, 0 at the rim.
  static constexpr int kLevels = 1024;
  void Rebuild(int targetHeight);
  void PrepareStroke(const engine::Image& target);
  void ClearCoverage();
  PixelRect Footprint(engine::Vec2 c, const engine::Image& target) const;
  void Cover(engine::Image& target, const PixelRect& rect, engine::Vec2 a, engine::Vec2 b);

  float brashSize_ = 1;
  float aspect_ = 1;
  std::shared_ptr<const engine::Image> brush_;
  std::array<std::uint16_t, 4> color_{0, 0, 0, 256};  // 0..256 fixed point
  // By closeness: the brush's alpha (0..256) and its tint of each channel (0..256).
  std::vector<std::uint16_t> alphaByLevel_;
  std::vector<std::array<std::uint16_t, 3>> tintByLevel_;
  float footprint_ = 0;  // brush diameter in pixels
  int builtForHeight_ = -1;

  // The open stroke: per pixel its best closeness (0: untouched) and the picture before it.
  bool inStroke_ = false;
  bool hasLast_ = false;
  engine::Vec2 last_;  // the previous stamp's centre in pixels, rows from the top
  int coverW_ = 0, coverH_ = 0;
  std::vector<std::uint16_t> closeness_;
  std::vector<std::uint8_t> under_;  // RGBA, valid where closeness_ is not 0
  PixelRect strokeRect_;
};

}  // namespace quibbo
