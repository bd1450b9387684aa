// The canvas's small record types: the brush configuration, one segment of a
// stroke and the history record of one stroke. Plain values; main thread only.
#pragma once

#include <memory>
#include <vector>

#include "engine/image.h"
#include "engine/render/vector_math.h"

namespace quibbo {

struct BrushConfig {
  engine::ColorF Color{0, 0, 0, 1};
  // The stamp's shape as an alpha mask; none stamps a hard round dot.
  std::shared_ptr<const engine::Image> Brush;
  float BrushSize = 1.0f;  // canvas units

  static BrushConfig DefaultConfig() { return {}; }
};

// Two positions in screen pixels.
struct Segment {
  engine::Vec2 Start;
  engine::Vec2 End;
};

// One stroke: the brush it started with and its segments in order. A history
// record only: undo counts and removes these but never draws them again.
class DrawCommand {
 public:
  explicit DrawCommand(BrushConfig config) : _brushConfig(std::move(config)) {}

  void AddSegment(engine::Vec2 startPos, engine::Vec2 endPos) { _segments.push_back({startPos, endPos}); }
  const std::vector<Segment>& Segments() const { return _segments; }
  const BrushConfig& Config() const { return _brushConfig; }
  auto begin() const { return _segments.begin(); }
  auto end() const { return _segments.end(); }

 private:
  BrushConfig _brushConfig;
  std::vector<Segment> _segments;
};

}  // namespace quibbo
