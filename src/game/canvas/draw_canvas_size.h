// The size of the drawing canvas in canvas units, the same on the drawer's
// panel and on every replay canvas: stroke words hold rates of the canvas and
// pens are sized in its units, so a canvas of another shape would stretch the
// drawing and one of another size would thin or fatten its lines.
// Constants; any thread.
#pragma once

namespace quibbo {

inline constexpr float kDrawCanvasWidth = 820;
inline constexpr float kDrawCanvasHeight = 720;

}  // namespace quibbo
