// What a script or a bot reads of the play scene: the name of the state it is
// in, which answer button of the guessing panel shows the right answer, the
// turn's theme and time left, and how much of the drawing the guessing
// panel's canvas has shown (what the screen shows). Behind an
// interface so the runner's tests can stand in for a scene that is not there.
// Main thread only.
#pragma once

#include <memory>
#include <string>

namespace quibbo::script {

class PlayView {
 public:
  virtual ~PlayView() = default;
  // matching, ready, quiz_alone, draw, quiz, next_turn, none; empty when no play scene runs.
  virtual std::string StateName() const = 0;
  // 0..3: the button (in this device's shown order) holding the right answer; -1 while no answers show.
  virtual int RightAnswerButton() const = 0;
  // The theme of the turn that was read; empty before.
  virtual std::string Theme() const { return {}; }
  // Seconds left of the turn's time limit; 0 when no play scene runs.
  virtual float TimeLeft() const { return 0; }
  // Strokes the guessing panel's replay has begun to draw this turn; 0 before the first and
  // where no replay runs (the drawer's device, out of the play scene).
  virtual int LinesShown() const { return 0; }
};

// The running game's play scene and guessing panel.
std::unique_ptr<PlayView> MakeScenePlayView();

}  // namespace quibbo::script
