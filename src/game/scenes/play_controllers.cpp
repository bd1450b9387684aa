/*
 * Passes the play scene's calls on to the active controller and the current doodle source, and
 * answers for a missing one by doing nothing or returning false or null. Each controller is held
 * twice: a weak handle tells whether it still exists, and a typed pointer makes the calls. The
 * source functions look up QuizFetcher::I() each time, so they follow a source that CreateSource
 * has replaced.
 */
#include "game/scenes/play_controllers.h"

#include "game/drawing/draw_manager.h"
#include "game/drawing/draw_tracer.h"
#include "game/layouts/draw_panel_layout.h"
#include "game/layouts/quiz_panel_layout.h"
#include "game/quiz/quiz_fetcher.h"
#include "game/quiz/quiz_manager.h"
#include "game/scenes/scene_play.h"

namespace quibbo {

TurnPanels PlayControllers::BuildPanels(engine::Object& canvas) {
  TurnPanels panels;
  DrawPanelParts draw = BuildDrawPanel(canvas);
  panels.drawManager = draw.drawManager;
  panels.panelDraw = draw.panel;
  QuizPanelParts quiz = BuildQuizPanel(canvas, ScenePlay::chatListJp);
  panels.quizManager = quiz.quizManager;
  panels.panelQuiz = quiz.panel;
  return panels;
}

PlayControllers::PlayControllers(DrawManager* drawManager, QuizManager* quizManager)
    : draw_(drawManager), quiz_(quizManager), drawManager_(drawManager), quizManager_(quizManager) {}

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

void PlayControllers::ShowResult(const std::string& text) {
  // DrawActive goes through the weak handle, so the typed pointer is used only while its object
  // exists and is active. The same pairing holds for the quiz side.
  if (DrawActive()) drawManager_->ShowResult(text);
  if (QuizActive()) quizManager_->ShowResult(text);
}

void PlayControllers::UploadDoodleArtist(std::function<void()> done) {
  // Just one controller is given done, so it cannot run twice if both panels are active.
  if (QuizActive()) return quizManager_->UploadDoodleArtist(std::move(done));
  if (DrawActive()) return drawManager_->UploadDoodleArtist(std::move(done));
  if (done) done();
}

bool PlayControllers::ReplayFinished() { return DrawTracer::IsFinished(); }

bool PlayControllers::CreateSource(bool originalDoodles) { return QuizFetcher::Create(originalDoodles); }

void PlayControllers::SetupNextDoodle() {
  if (QuizFetcher* source = QuizFetcher::I()) source->SetupNextDoodle();
}

bool PlayControllers::SourceIsEnd() {
  QuizFetcher* source = QuizFetcher::I();
  // False covers three cases: no source, a page still being fetched, and a page with doodles left.
  return source && source->IsEnd();
}

bool PlayControllers::SourceReady() {
  QuizFetcher* source = QuizFetcher::I();
  return source && source->ready;
}

NcObject PlayControllers::SourceDoodle() {
  QuizFetcher* source = QuizFetcher::I();
  return source ? source->qDoodle : nullptr;
}

NcObject PlayControllers::SourceArtist() {
  QuizFetcher* source = QuizFetcher::I();
  return source ? source->qArtist : nullptr;
}

void PlayControllers::SetTrace() {
  if (QuizFetcher* source = QuizFetcher::I()) source->SetTrace();
}

}  // namespace quibbo
