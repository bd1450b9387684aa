// Builders of the overlay panels' parts in the game's look (look.h): the dimmed
// backdrop, white cards with 24-unit corners and a soft shadow, ink text in the
// four sizes, raised buttons in the accents. For layouts. Main thread only.
#pragma once

#include <string>

#include "engine/object.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/layouts/look.h"

namespace quibbo::panel_style {

engine::ColorF FromRgb(unsigned rgb);

// A full-screen dim that also blocks touches to the scene below.
engine::UiImage& Backdrop(engine::Object& root, float alpha = 0.45f);
engine::UiImage& Card(engine::Object& parent, const std::string& name, engine::Vec2 size, engine::Vec2 at,
                      engine::ColorF color = look::card);
engine::UiText& Label(engine::Object& parent, const std::string& name, engine::Vec2 box, engine::Vec2 at,
                      float size, engine::ColorF color = look::ink);

struct ButtonParts {
  engine::UiButton* button;
  engine::UiText* caption;
};
ButtonParts Button(engine::Object& parent, const std::string& name, engine::Vec2 size, engine::Vec2 at,
                   engine::ColorF color, const std::string& caption = "");

}  // namespace quibbo::panel_style
