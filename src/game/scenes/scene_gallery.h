// "SceneGallery": every UI element and effect of the game on one screen, with
// a scripted drawing in all 13 colours and 3 pens (and an undo), a held
// button, a focused input field, a notice, a confetti burst and a laser band.
// Reached only by `quibbo --scene SceneGallery` (screenshots, look checks).
// Main thread only.
#pragma once

#include "engine/world.h"
#include "game/canvas/simple_drawing_tool.h"

namespace quibbo {

inline constexpr const char* kSceneGallery = "SceneGallery";

void BuildSceneGallery(engine::World& world);

// The gallery's scripted strokes: a wave per colour with the pens cycling, a
// sun, then a stray scribble taken back by undo.
void ScriptGalleryDrawing(SimpleDrawingTool& tool);

}  // namespace quibbo
