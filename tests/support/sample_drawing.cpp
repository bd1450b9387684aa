/*
 * Builds five bent lines of three points each, stacked from y 0.2 to 0.8, where each line starts
 * at the time the one before it ended.
 */
#include "support/sample_drawing.h"

#include "game/canvas/draw_line_data.h"
#include "game/canvas/stroke_arrays.h"

namespace quibbo::testing {

std::vector<std::int32_t> FiveShortLines() {
  Drawing drawing;
  for (int i = 0; i < 5; ++i) {
    float y = 0.2f + 0.15f * static_cast<float>(i);
    DrawLine line = DrawLineData::Create(i % 13, 1, {0.2f, y}, 0.1f * i);
    DrawLineData::AddNewPoint(line, {0.5f, y + 0.05f}, 0.1f * i + 0.05f);
    DrawLineData::AddLastPoint(line, {0.8f, y}, 0.1f * i + 0.1f);
    drawing.push_back(line);
  }
  return FlattenDrawing(drawing);
}

}  // namespace quibbo::testing
