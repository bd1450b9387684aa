// Scenes that show the guessing panel on its own, for screenshots and look
// checks: "ScenePreviewQuiz" in the middle of a guess over a drawing, with the
// drawer's name, the seconds and like and report shown, and
// "ScenePreviewQuizResult" after a right guess, "ScenePreviewQuizTimeUp" once
// the time ran out with no guess, "ScenePreviewQuizReport" with
// the report's reasons open. Reached only by naming them
// (`quibbo --scene ScenePreviewQuiz`). Main thread only.
#pragma once

#include "engine/world.h"

namespace quibbo {

void RegisterQuizPreviews(engine::World& world);

}  // namespace quibbo
