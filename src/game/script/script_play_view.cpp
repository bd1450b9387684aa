#include "game/script/script_play_view.h"

namespace quibbo::script {
namespace {

// Until the play scene lands there is no state to read.
class ScenePlayView : public PlayView {
 public:
  std::string StateName() const override { return ""; }
  int RightAnswerButton() const override { return -1; }
};

}  // namespace

std::unique_ptr<PlayView> MakeScenePlayView() { return std::make_unique<ScenePlayView>(); }

}  // namespace quibbo::script
