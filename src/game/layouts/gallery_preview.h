// The toolkit gallery drawn straight onto a renderer: the paper, cards with
// shadows, Japanese text at the four sizes, buttons in their looks, a canvas
// with a scripted drawing in every pen colour and size (with an undo), a
// notice and a laser band. The gallery scene shows the same layout.
// Main thread only.
#pragma once

#include "engine/render/renderer.h"
#include "engine/ui/font_library.h"
#include "game/drawing/simple_drawing_tool.h"

namespace quibbo {

// Draws the gallery's scripted strokes (every colour, every pen, then an undone scribble).
void ScriptGalleryDrawing(SimpleDrawingTool& tool);

void PaintGalleryPreview(engine::Renderer& renderer, engine::FontLibrary& fonts, const SimpleDrawingTool& canvas);

}  // namespace quibbo
