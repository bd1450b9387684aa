// A UI text: UTF-8 (Japanese included) in the game's rounded font, laid out
// in the element's rectangle with the style's size, colour, alignment,
// wrapping and optional outline. Does not catch touches. Main thread only.
#pragma once

#include <string>

#include "engine/ui/text_painter.h"
#include "engine/ui/ui_element.h"

namespace engine {

class UiText : public UiElement {
 public:
  std::string text;
  TextStyle style;

  void Draw(DrawContext& context) override;
};

}  // namespace engine
