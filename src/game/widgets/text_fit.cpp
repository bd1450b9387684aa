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

namespace {

// The lines `text` takes at `size` in a box `usable` wide: each of its own
// lines (split at '\n') wraps by itself.
int LinesAt(std::string_view text, float size, float usable) {
  int lines = 0;
  for (std::size_t from = 0;;) {
    const std::size_t end = std::min(text.find('\n', from), text.size());
    const float ems = TextFit::EstimateEms(text.substr(from, end - from));
    lines += std::max(1, static_cast<int>(std::ceil(ems * size / usable)));
    if (end == text.size()) return lines;
    from = end + 1;
  }
}

}  // namespace

float TextFit::FitSize(std::string_view text, float width, float height, float maxSize, float minSize,
                       int maxLines) {
  // A little slack: the line breaker breaks between characters, and glyphs vary.
  const float usable = width * 0.92f;
  // A text of several lines of its own needs at least that many.
  const int ownLines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
  float best = 0;
  for (int lines = ownLines; lines <= std::max(ownLines, maxLines); ++lines) {
    float size = std::floor(std::min(maxSize, height / (static_cast<float>(lines) * 1.25f)));
    while (size >= 1 && LinesAt(text, size, usable) > lines) --size;
    // A break costs reading time: another line only for a clearly larger size.
    if (size > best * 1.2f) best = size;
  }
  return std::clamp(best, minSize, maxSize);
}

void TextFit::Fit() {
  auto* label = GetObject().GetComponent<engine::UiText>();
  if (!label || (done_ && label->text == fitted_)) return;
  fitted_ = label->text;
  done_ = true;
  label->style.size = FitSize(fitted_, label->size.x, label->size.y, maxSize, minSize, maxLines);
}

}  // namespace quibbo
