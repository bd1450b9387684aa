// What the play scene asks of the turn's controllers: the drawing controller
// and the guessing panel (shown, hidden, given the result text, asked to save
// the turn's statistics), the stroke replayer (whether it has finished) and
// the source of recorded doodles for the lone master. One place for these
// calls keeps the scene's flow free of the controllers' details.
// Main thread only.
#pragma once

#include <functional>
#include <string>

#include "engine/behaviour.h"
#include "engine/lifetime.h"
#include "engine/object.h"
#include "game/backend/nc_extension.h"

namespace quibbo {

class DrawManager;
class QuizManager;

// The drawing panel and the guessing panel of one play scene, as their layouts make them.
struct TurnPanels {
  DrawManager* drawManager = nullptr;
  engine::Object* panelDraw = nullptr;
  QuizManager* quizManager = nullptr;
  engine::Object* panelQuiz = nullptr;
};

class PlayControllers {
 public:
  // Builds both panels under `canvas`, switched off until the turn needs one.
  static TurnPanels BuildPanels(engine::Object& canvas);

  PlayControllers(DrawManager* drawManager, QuizManager* quizManager);

  // Switches the controller's object (and so the controller) on or off.
  void ShowDraw(bool show);
  void ShowQuiz(bool show);
  bool DrawActive() const;
  bool QuizActive() const;

  // The result text on every active controller.
  void ShowResult(const std::string& text);
  // Saves the turn's statistics through the active controller (the guessing
  // panel first), then runs `done`; at once when neither is active.
  void UploadDoodleArtist(std::function<void()> done);

  // DrawTracer.IsFinished: true when the scene has no replayer or it has finished.
  static bool ReplayFinished();

  // ---- the source of recorded doodles (QuizFetcher) ----
  // A source of that kind exists afterwards; false when one existed already.
  static bool CreateSource(bool originalDoodles);
  static void SetupNextDoodle();
  // A page is loaded and used up.
  static bool SourceIsEnd();
  static bool SourceReady();
  static NcObject SourceDoodle();
  static NcObject SourceArtist();
  // Starts the replay of the prepared doodle.
  static void SetTrace();

 private:
  engine::Behaviour* Draw() const;
  engine::Behaviour* Quiz() const;

  engine::Weak<engine::Behaviour> draw_;
  engine::Weak<engine::Behaviour> quiz_;
  DrawManager* drawManager_;
  QuizManager* quizManager_;
};

}  // namespace quibbo
