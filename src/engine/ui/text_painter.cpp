/*
 * Breaks a text into lines, has FontLibrary render each one as a texture and draws them from the
 * top of a vertically centred block downwards. Measuring and rendering are in pixels, boxes and
 * positions in design units, and pixelsPerUnit converts between them.
 */
#include "engine/ui/text_painter.h"

#include <cmath>

#include "engine/ui/text_layout.h"

namespace engine {

void DrawText(Renderer& renderer, FontLibrary& fonts, const std::string& text, const RectF& box,
              const TextStyle& style) {
  const float ppu = renderer.View().fit.pixelsPerUnit;
  int px = std::max(1, static_cast<int>(std::lround(style.size * ppu)));
  float size = style.size;
  if (style.shrinkToFit && !style.wrap && box.w > 0) {
    float width = fonts.Measure(text, px);
    float room = box.w * ppu;
    if (width > room) {
      // Rounded down to stay on the narrow side: 64 px with a width of 800 in a room of 600
      // becomes 48 px, and at 2 pixels per unit size becomes 24.
      px = std::max(1, static_cast<int>(std::floor(px * room / width)));
      size = px / ppu;
    }
  }
  const int outlinePx = style.outline > 0 ? std::max(1, static_cast<int>(std::lround(style.outline * ppu))) : 0;
  // One face for the whole text, so that its pieces measure as its lines render.
  const FontLibrary::Face face = FontLibrary::FaceFor(text);
  std::vector<std::string> lines = BreakLines(text, style.wrap ? box.w * ppu : 0,
                                              [&](std::string_view s) { return fonts.Measure(s, px, face); });
  const float lineHeight = size * style.lineSpacing;
  float y = box.y + box.h / 2 + lineHeight * lines.size() / 2;  // top of the block
  for (const std::string& line : lines) {
    FontLibrary::Line body = fonts.Render(renderer.Sdl(), line, px, 0, face);
    // Moved before the texture check, so a blank line still takes up its height.
    y -= lineHeight;
    if (!body.texture) continue;
    float w = body.width / ppu, h = body.height / ppu;
    float x = style.align == TextAlign::Left    ? box.x
              : style.align == TextAlign::Right ? box.x + box.w - w
                                                : box.x + (box.w - w) / 2;
    float baseY = y + (lineHeight - h) / 2;
    if (outlinePx > 0) {
      FontLibrary::Line rim = fonts.Render(renderer.Sdl(), line, px, outlinePx, face);
      // The rim is drawn under the body and starts outlinePx further left and down, to stick out
      // around it.
      float o = outlinePx / ppu;
      renderer.DrawTexture(rim.texture, {x - o, baseY - o, rim.width / ppu, rim.height / ppu}, style.outlineColor);
    }
    renderer.DrawTexture(body.texture, {x, baseY, w, h}, style.color);
  }
}

}  // namespace engine
