// Look checks of the drawing panel: scenes that show it as a drawer sees it
// mid-turn ("ScenePreviewDraw"), with the turn's message ("...Message"), at the
// turn's end ("...Result") and in free draw with a kana name ("...Free"), over
// a sample doodle and a stand-in for the scene's players panel. Reached only
// by naming them (--scene). Main thread only.
#pragma once

#include "engine/world.h"
#include "game/canvas/simple_drawing_tool.h"

namespace quibbo {

void RegisterDrawPanelPreviews(engine::World& world);

// A cat in several colours and every pen, a white highlight and a white line
// on the paper, drawn through the replay path (trace) at the tool's rates.
void DrawSampleDoodle(SimpleDrawingTool& tool);

}  // namespace quibbo
