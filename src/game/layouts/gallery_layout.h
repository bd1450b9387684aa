// What comes with the gallery scene: every kind of UI element in the game's
// look (title, cards, Japanese text at the four sizes, buttons in their
// looks, an input field, the pen palette, a drawing canvas, a notice), a
// world-space sprite button and a laser band. Main thread only.
#pragma once

#include "engine/ui/ui_button.h"
#include "engine/ui/ui_input_field.h"
#include "engine/world.h"
#include "game/canvas/drawing_canvas_view.h"

namespace quibbo {

// The parts the scene's script works with.
struct GalleryParts {
  DrawingCanvasView* canvas = nullptr;
  engine::UiButton* heldButton = nullptr;  // shown pressed by a scripted finger
  engine::UiInputField* nameField = nullptr;
};

GalleryParts BuildGalleryLayout(engine::World& world);

}  // namespace quibbo
