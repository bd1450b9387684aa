// Keeps a label's text inside its box: when the text changes, the font size
// becomes the largest, up to `maxSize`, at which the text fits in at most
// `maxLines` lines, its own line breaks counted (a text of more own lines
// than that gets one line each). Widths are estimated from the characters (a
// kana or kanji takes one em, Latin letters and digits about half), so it
// also works headless with no fonts loaded. Main thread only.
#pragma once

#include <string>
#include <string_view>

#include "engine/behaviour.h"

namespace quibbo {

class TextFit : public engine::Behaviour {
 public:
  float maxSize = 44;
  float minSize = 24;
  int maxLines = 2;

  // The estimated width of `text` in ems.
  static float EstimateEms(std::string_view text);
  // The size at which `text` fits a box of `width` x `height` in `maxLines` lines.
  static float FitSize(std::string_view text, float width, float height, float maxSize, float minSize,
                       int maxLines);

 protected:
  void Start() override { Fit(); }
  void LateUpdate() override { Fit(); }

 private:
  void Fit();
  std::string fitted_;
  bool done_ = false;
};

}  // namespace quibbo
