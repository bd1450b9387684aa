// Builds stroke lines word by word while the player draws. A stroke line is an
// Init word, the first point (same time), further points, the last point and an
// EndOL word (same time as the last point): at least 4 words. Stateless; any thread.
#pragma once

#include <vector>

#include "game/canvas/draw_point_data.h"

namespace quibbo {

using DrawLine = std::vector<DrawPointData>;
// A drawing: its lines in the order they were made.
using Drawing = std::vector<DrawLine>;

class DrawLineData {
 public:
  DrawLineData() = delete;

  // A new line holding the Init word and the first point.
  static DrawLine Create(int colorID, int penID, engine::Vec2 p2rate, float timeSec);
  static void Init(DrawLine& dataList, int colorID, int penID, engine::Vec2 p2rate, float timeSec);
  static void AddNewPoint(DrawLine& dataList, engine::Vec2 p2rate, float timeSec);
  // The last point, then EndOL with the same time.
  static void AddLastPoint(DrawLine& dataList, engine::Vec2 p2rate, float timeSec);
};

}  // namespace quibbo
