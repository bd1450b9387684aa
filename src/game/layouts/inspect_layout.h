// The inspection's look: the doodle's title over the replay canvas, its
// author and its report and like rates below, "finished" over the canvas once
// the replay has ended, the verdict buttons (reject, accept, like, like
// strongly), skip, share and back, and the reject panel with its three
// reasons (built hidden). Builds objects only; the scene's controller wires
// them. Main thread only.
#pragma once

#include <array>

#include "engine/object.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_text.h"
#include "engine/world.h"
#include "game/canvas/drawing_canvas_view.h"

namespace quibbo {

struct InspectParts {
  engine::UiText* textAnswer = nullptr;
  engine::UiText* textDrawer = nullptr;
  engine::UiText* textReport = nullptr;
  engine::UiText* textLike = nullptr;
  engine::UiText* textFinish = nullptr;
  engine::UiText* textCount = nullptr;
  DrawingCanvasView* simpleDraw = nullptr;
  engine::Object* panelKick = nullptr;
  std::array<engine::UiButton*, 3> kickReasons{};
  engine::UiButton* buttonKick = nullptr;
  std::array<engine::UiButton*, 3> likeButtons{};  // levels 0 (accept), 1, 2
  engine::UiButton* buttonSkip = nullptr;
  engine::UiButton* buttonShare = nullptr;
  engine::UiButton* buttonQuit = nullptr;
};

// Builds the paper, the camera and the inspection's UI under `canvas`.
InspectParts BuildInspectLayout(engine::World& world, engine::Object& canvas);

}  // namespace quibbo
