#include "game/layouts/quiz_panel_layout.h"

#include "game/quiz/quiz_manager.h"

namespace quibbo {

// The layout lands with the replayer; until then the panel is an empty, hidden object.
QuizPanelParts BuildQuizPanel(engine::Object& canvas, std::span<const std::string_view>) {
  engine::Object& panel = canvas.CreateChild("PanelQuiz");
  QuizPanelParts parts{&panel.AddComponent<QuizManager>(), &panel, nullptr};
  parts.quizManager->panelQuiz = &panel;
  panel.SetActive(false);
  return parts;
}

}  // namespace quibbo
