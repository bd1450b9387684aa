#include "game/script/script_play_view.h"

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
};

}  // namespace

std::unique_ptr<PlayView> MakeScenePlayView() { return std::make_unique<ScenePlayView>(); }

}  // namespace quibbo::script
