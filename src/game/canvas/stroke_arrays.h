// Conversions between drawings and the stroke-word arrays that leave the device:
// one array per line in a live match, one flat array per stored doodle.
// Pure functions; any thread.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "game/canvas/draw_line_data.h"

namespace quibbo {

// A drawing with fewer lines than this is not worth storing: flattening it yields nothing.
inline constexpr std::size_t kMinLinesToFlatten = 5;

// Each word of the line, encoded, in order.
std::vector<std::int32_t> EncodeLine(const DrawLine& line);
// Each element decoded, in order, codes not looked at.
DrawLine DecodeLine(std::span<const std::int32_t> words);

// All lines concatenated; empty for a drawing of fewer than kMinLinesToFlatten lines.
std::vector<std::int32_t> FlattenDrawing(const Drawing& drawing);

// Splits a flat array into lines: a word whose x is above Init (EndOL, Undo,
// Clear, Terminate or any value up to 1023) closes the current line; a trailing
// line that nothing closed is dropped.
Drawing SplitFlatStrokes(std::span<const std::int32_t> words);
// The drawing of a doodle stored without a stroke array: one Terminate line at time 0.
Drawing MissingStrokesDrawing();

}  // namespace quibbo
