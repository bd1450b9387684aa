// The drawing panel of the play scene, for a phone held upright: the theme
// card and the countdown on top (the name field and its publish button in
// free draw), room for the scene's players panel, the canvas as large as the
// rest allows, the 13 colour chips in two rows (the selected one larger), and
// pen, undo, clear and finish along the bottom; the message and result panels
// lie over the canvas. Object names are the ones input scripts tap (PanelDraw,
// DrawCanvas, ButtonColor0..12, ButtonPen, ButtonUndo, ButtonClear,
// ButtonFinish, PanelInput with InputName and ButtonPublish).
// Main thread only.
#pragma once

#include "engine/object.h"
#include "game/drawing/draw_manager.h"

namespace quibbo {

// The panel's objects under `canvas` (the UI root), with nothing bound.
DrawManager::Panel BuildDrawPanelWidgets(engine::Object& canvas);

struct DrawPanelParts {
  DrawManager* drawManager = nullptr;
  engine::Object* panel = nullptr;  // PanelDraw, which carries the controller
};

// The panel with its DrawManager on PanelDraw, buttons and fields bound. The
// panel is built inactive: the play scene shows it when the local player
// draws, and the controller's set-up runs then.
DrawPanelParts BuildDrawPanel(engine::Object& canvas);

// The chip sizes as the controller sets them, for previews: `selected` larger.
void ShowSelectedChip(const DrawManager::Panel& panel, int selected);

}  // namespace quibbo
