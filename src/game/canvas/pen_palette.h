// The drawing pens: the 13 palette colours (also the confetti's colours) and
// the three pen sizes, shared by the drawer's controller, the replayer and the
// effects. Constant data; safe on any thread.
#pragma once

#include <array>

#include "engine/render/vector_math.h"

namespace quibbo {

inline constexpr int kPaletteSize = 13;
inline constexpr int kPenCount = 3;
inline constexpr int kWhiteColorId = 6;

inline constexpr std::array<engine::ColorF, kPaletteSize> colorList{{
    {0.2f, 0.1f, 0.0f, 1},
    {1, 0, 0, 1},
    {0, 0.4f, 1, 1},
    {1, 0.92f, 0, 1},
    {0.1f, 0.8f, 0.1f, 1},
    {1, 0.55f, 0, 1},
    {1, 1, 1, 1},
    {0.56f, 0.36f, 0.17f, 1},
    {1, 0.37f, 0.89f, 1},
    {0.71f, 0.4f, 1, 1},
    {0, 0.95f, 0.95f, 1},
    {0.9f, 0.78f, 0.52f, 1},
    {1, 0.94f, 0.92f, 1},
}};

// Colour of palette entry `cid`; out-of-range ids (from a peer's stroke words) read as entry 0.
constexpr engine::ColorF GetColor(int cid) {
  return cid >= 0 && cid < kPaletteSize ? colorList[cid] : colorList[0];
}
constexpr bool IsWhite(int cid) { return cid == kWhiteColorId; }
// Brush size in canvas units of pen `pid`: 16, 23, 30.
constexpr float GetPenWidth(int pid) { return static_cast<float>(pid * 7 + 16); }
// Font size of the pen-size indicator: 20, 35, 50.
constexpr int GetPenIndicatorFontSize(int pid) { return pid * 15 + 20; }

}  // namespace quibbo
