/*
 * Converts drawings to and from arrays of 32-bit stroke words. Flattening writes no separators, so
 * splitting finds line ends only from the x codes inside the words.
 */
#include "game/canvas/stroke_arrays.h"

namespace quibbo {

std::vector<std::int32_t> EncodeLine(const DrawLine& line) {
  std::vector<std::int32_t> words;
  words.reserve(line.size());
  for (const auto& point : line) words.push_back(point.GetData32());
  return words;
}

DrawLine DecodeLine(std::span<const std::int32_t> words) {
  DrawLine line;
  line.reserve(words.size());
  for (std::int32_t word : words) line.emplace_back(word);
  return line;
}

std::vector<std::int32_t> FlattenDrawing(const Drawing& drawing) {
  std::vector<std::int32_t> flat;
  // Lines are counted, not points: four long lines still give an empty array.
  if (drawing.size() < kMinLinesToFlatten) return flat;
  for (const auto& line : drawing) {
    for (const auto& point : line) flat.push_back(point.GetData32());
  }
  return flat;
}

Drawing SplitFlatStrokes(std::span<const std::int32_t> words) {
  Drawing drawing;
  DrawLine current;
  for (std::int32_t word : words) {
    DrawPointData point(word);
    current.push_back(point);
    if (point.x > static_cast<std::int16_t>(CodeX::Init)) {
      drawing.push_back(std::move(current));
      // A moved-from vector has unspecified contents, so clearing it makes sure the next line
      // starts empty.
      current.clear();
    }
  }
  return drawing;
}

Drawing MissingStrokesDrawing() { return Drawing{DrawLine{DrawPointData(0.0f, CodeX::Terminate)}}; }

}  // namespace quibbo
