/*
 * Draws the text with a scaled and faded copy of the style, leaving the style itself untouched for
 * the next frame.
 */
#include "engine/ui/ui_text.h"

#include "engine/object.h"

namespace engine {

void UiText::Draw(DrawContext& context) {
  float a = EffectiveAlpha();
  if (text.empty() || a <= 0) return;
  TextStyle scaled = style;
  float s = GetObject().LossyScale().y;
  scaled.size *= s;
  scaled.outline *= s;
  scaled.color = WithAlpha(style.color, a);
  scaled.outlineColor = WithAlpha(style.outlineColor, a);
  DrawText(context.renderer, context.fonts, text, WorldRect(), scaled);
}

}  // namespace engine
