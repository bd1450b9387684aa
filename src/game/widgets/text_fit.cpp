#include "game/widgets/text_fit.h"

#include <algorithm>
#include <cmath>

#include "engine/object.h"
#include "engine/ui/ui_text.h"

namespace quibbo {

float TextFit::EstimateEms(std::string_view text) {
  float ems = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      ems += byte == '\n' ? 0 : 0.55f;
    } else if ((byte & 0xC0) != 0x80) {
      ems += 1;  // the lead byte of a multi-byte character: kana, kanji, full-width marks
    }
  }
  return ems;
}

float TextFit::FitSize(std::string_view text, float width, float height, float maxSize, float minSize,
                       int maxLines) {
  const float ems = std::max(EstimateEms(text), 1.0f);
  // A little slack: the line breaker breaks between characters, and glyphs vary.
  const float usable = width * 0.92f;
  float best = 0;
  for (int lines = 1; lines <= std::max(1, maxLines); ++lines) {
    const float size = std::min({maxSize, usable * lines / ems, height / (lines * 1.25f)});
    // A break costs reading time: another line only for a clearly larger size.
    if (size > best * 1.2f) best = size;
  }
  return std::clamp(std::floor(best), minSize, maxSize);
}

void TextFit::Fit() {
  auto* label = GetObject().GetComponent<engine::UiText>();
  if (!label || (done_ && label->text == fitted_)) return;
  fitted_ = label->text;
  done_ = true;
  label->style.size = FitSize(fitted_, label->size.x, label->size.y, maxSize, minSize, maxLines);
}

}  // namespace quibbo
