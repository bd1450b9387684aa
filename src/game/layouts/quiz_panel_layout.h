// The guessing panel "PanelQuiz" of the play scene, laid out for a phone held
// upright: the drawer's name and the seconds in the top middle, the replay
// canvas as large as the rest allows with like, report and give-up beside it,
// four big answer buttons two by two, the ten chat phrases above the players
// panel, and the intro, result and report-reason overlays. The buttons are
// bound to the QuizManager the layout adds, and the replayer sits on the
// canvas; the panel starts hidden (the play scene shows it).
// Main thread only.
#pragma once

#include <span>
#include <string_view>

#include "engine/object.h"

namespace quibbo {

class QuizManager;
class DrawingCanvasView;

struct QuizPanelParts {
  QuizManager* quizManager = nullptr;
  engine::Object* panel = nullptr;      // "PanelQuiz", which carries the QuizManager
  DrawingCanvasView* canvas = nullptr;  // "QuizCanvas", the replay canvas
};

// Builds "PanelQuiz" under `canvas` (the scene's "Canvas"). `chatList` is the
// chat phrase table by id (element 0 unused); buttons 0..9 show ids 1..10.
QuizPanelParts BuildQuizPanel(engine::Object& canvas, std::span<const std::string_view> chatList);

}  // namespace quibbo
