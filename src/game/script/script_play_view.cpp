/*
 * Answers a script's questions about the play scene from the game's singletons. The getters look
 * these up again on every call and fall back to an empty string, 0 or -1 when there is none, so
 * one view can be made before the scene exists and kept across scene changes.
 */
#include "game/script/script_play_view.h"

#include "game/drawing/draw_tracer.h"
#include "game/quiz/quiz_manager.h"
#include "game/scenes/scene_play.h"

namespace quibbo::script {
namespace {

class ScenePlayView : public PlayView {
 public:
  std::string StateName() const override {
    ScenePlay* play = ScenePlay::I();
    return play ? std::string(play->StateName()) : std::string();
  }
  int RightAnswerButton() const override {
    QuizManager* quiz = QuizManager::I();
    return quiz ? quiz->CorrectAnswerIndex() : -1;
  }
  std::string Theme() const override { return ScenePlay::I() ? ScenePlay::currentTheme : std::string(); }
  float TimeLeft() const override {
    ScenePlay* play = ScenePlay::I();
    return play ? play->TimeLeft() : 0.0f;
  }
  // The scene's replayer registers once its panel shows, so the drawer's device has none.
  int LinesShown() const override {
    // No scene means 0 lines, even if a tracer still exists.
    DrawTracer* tracer = ScenePlay::I() ? DrawTracer::I() : nullptr;
    return tracer ? tracer->linesShown() : 0;
  }
};

}  // namespace

std::unique_ptr<PlayView> MakeScenePlayView() { return std::make_unique<ScenePlayView>(); }

}  // namespace quibbo::script
