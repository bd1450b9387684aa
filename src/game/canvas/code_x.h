// Control codes of stroke words, carried in the word's x field (see draw_point_data.h).
// Plain value type; any thread.
#pragma once

#include <cstdint>

namespace quibbo {

// Values 1006..1022 are not named but are valid control values: they close a
// line when a flat array is split and must survive decoding unchanged.
enum class CodeX : std::int16_t {
  None = 1001,       // a point; reported for every x of 1001 or less
  Init = 1002,       // first word of a stroke line; y = colour id * 16 + pen id
  EndOL = 1003,      // last word of a stroke line
  Undo = 1004,       // undo the last stroke (a line of its own)
  Clear = 1005,      // clear the canvas (a line of its own)
  Terminate = 1023,  // the drawing is finished (its last line)
};

// "Init", "EndOL", ... for a named code; nullptr for any other value.
const char* CodeXName(CodeX code);

}  // namespace quibbo
