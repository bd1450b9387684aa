// Small builders for the common UI pieces in the game's look: cards, labels,
// buttons with a label, chips. Each makes a child object of `parent` at a
// local position (design units) and returns its main component; the paper
// every scene lies on is a world object of its own.
// Main thread only.
#pragma once

#include <string>

#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"

namespace engine {
class World;
}

namespace quibbo::ui {

// The warm paper with its faint grain over the whole design area: a world
// sprite named "Paper", behind the world-space sprites and the UI.
engine::SpriteRenderer& Paper(engine::World& world);

// A white card with rounded corners and a soft shadow.
engine::UiImage& Card(engine::Object& parent, std::string name, engine::Vec2 at, engine::Vec2 size);
// A flat rounded shape with no shadow (chips, pills, badges).
engine::UiImage& Shape(engine::Object& parent, std::string name, engine::Vec2 at, engine::Vec2 size,
                       engine::ColorF color, float radius);
engine::UiText& Label(engine::Object& parent, std::string name, engine::Vec2 at, engine::Vec2 size,
                      std::string text, float fontSize, engine::ColorF color);
// A raised button in `color` with a white label.
engine::UiButton& Button(engine::Object& parent, std::string name, engine::Vec2 at, engine::Vec2 size,
                         std::string label, engine::ColorF color);

}  // namespace quibbo::ui
