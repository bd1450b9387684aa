#include "game/quiz/quiz_manager.h"

namespace quibbo {

// The panel's behaviour lands with the play scene's link; these keep the header building.
const std::array<SE, 5> QuizManager::seWrongs = {SE::Wrong, SE::Zukkoke, SE::TimeOver, SE::Stupid1Tin,
                                                 SE::Stupid5Byowon};

QuizManager::~QuizManager() {
  if (instance_ == this) instance_ = nullptr;
}
void QuizManager::Start() {}
void QuizManager::Update() {}
void QuizManager::OnDestroy() {
  if (instance_ == this) instance_ = nullptr;
}
void QuizManager::ShowDrawerFinished() {}
void QuizManager::ShowResult(const std::string&) {}
void QuizManager::UploadDoodleArtist(std::function<void()> callback) {
  if (callback) callback();
}
void QuizManager::ShowMessage(const std::string&) {}
void QuizManager::OnAnswers(int) {}
void QuizManager::OnGiveUp() {}
void QuizManager::OnMessage() {}
void QuizManager::OnChat(int) {}
void QuizManager::OnKick(int) {}
void QuizManager::OnLike() {}
int QuizManager::CorrectAnswerIndex() const {
  return -1;
}

}  // namespace quibbo
