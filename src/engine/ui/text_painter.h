// Draws text in design units: size, colour, alignment and wrapping inside a
// rectangle, with an optional outline for headings, through the font
// library's cached lines. Main thread only.
#pragma once

#include <string>

#include "engine/render/renderer.h"
#include "engine/ui/font_library.h"

namespace engine {

enum class TextAlign { Left, Center, Right };

struct TextStyle {
  float size = 32;                          // design units
  ColorF color{0.227f, 0.165f, 0.102f, 1};  // ink
  TextAlign align = TextAlign::Center;
  bool wrap = true;
  float lineSpacing = 1.2f;
  float outline = 0;  // design units; 0: none
  // Unwrapped text wider than its box is drawn smaller until it fits (names).
  bool shrinkToFit = false;
  ColorF outlineColor{1, 1, 1, 1};
};

// Lays out and draws `text` centred vertically in `box`.
void DrawText(Renderer& renderer, FontLibrary& fonts, const std::string& text, const RectF& box,
              const TextStyle& style);

}  // namespace engine
