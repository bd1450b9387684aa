#include "game/scenes/play_controllers.h"

namespace quibbo {

TurnPanels PlayControllers::BuildPanels(engine::Object& /*canvas*/) { return {}; }

PlayControllers::PlayControllers(DrawManager* drawManager, QuizManager* quizManager)
    : drawManager_(drawManager), quizManager_(quizManager) {}

engine::Behaviour* PlayControllers::Draw() const { return draw_.Get(); }
engine::Behaviour* PlayControllers::Quiz() const { return quiz_.Get(); }

void PlayControllers::ShowDraw(bool show) {
  if (engine::Behaviour* draw = Draw()) draw->GetObject().SetActive(show);
}

void PlayControllers::ShowQuiz(bool show) {
  if (engine::Behaviour* quiz = Quiz()) quiz->GetObject().SetActive(show);
}

bool PlayControllers::DrawActive() const {
  engine::Behaviour* draw = Draw();
  return draw && draw->IsActiveAndEnabled();
}

bool PlayControllers::QuizActive() const {
  engine::Behaviour* quiz = Quiz();
  return quiz && quiz->IsActiveAndEnabled();
}

void PlayControllers::ShowResult(const std::string& /*text*/) {}

void PlayControllers::UploadDoodleArtist(std::function<void()> done) {
  if (done) done();
}

bool PlayControllers::ReplayFinished() { return true; }

bool PlayControllers::CreateSource(bool /*originalDoodles*/) { return true; }
void PlayControllers::SetupNextDoodle() {}
bool PlayControllers::SourceIsEnd() { return true; }
bool PlayControllers::SourceReady() { return false; }
NcObject PlayControllers::SourceDoodle() { return nullptr; }
NcObject PlayControllers::SourceArtist() { return nullptr; }
void PlayControllers::SetTrace() {}

}  // namespace quibbo
