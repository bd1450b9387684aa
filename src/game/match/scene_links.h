// Where the match code and the controllers of the lower folders (drawing,
// quiz) reach the scene controllers above them: the play scene, the result
// scene, the drawing controller, the guessing panel and the stroke replayer.
// Each controller registers itself when it starts; a slot reads as empty once
// its owner is destroyed, so "if the scene exists" is a null test and a call
// never reaches a destroyed scene. Main thread only.
#pragma once

#include <string>

#include "engine/behaviour.h"
#include "engine/lifetime.h"

namespace quibbo {

class UIPlayers;

// The play scene's controller (ScenePlay.I) as the controllers below it see it:
// the match clock, the turn's time, the next-turn state, the players panel and
// the chat bubbles.
class PlaySceneLink {
 public:
  virtual ~PlaySceneLink() = default;
  // The match clock: seconds since the turn's start on the server clock; 0 when
  // not in a room or while no turn runs.
  virtual float TimeSec() const = 0;
  // GetTimeLimit() - TimeSec().
  virtual float TimeLeft() const = 0;
  // Seconds of this turn (ScenePlay.timeLimit): the room's "L" once the turn is read.
  virtual int GetTimeLimit() const = 0;
  // True in the next-turn state and in the empty state after it.
  virtual bool IsStateNextTurn() const = 0;
  // -1 outside the next-turn state; else the seconds left in the turn, and once
  // they are used up a countdown of the after-time from 8 to 0.
  virtual float GetStateNextTurnTimeLeft() const = 0;
  // Ends this device's part of the turn: `messageText` (when not empty) goes to
  // the result panel of the active controller; `timeToFinish` ends the turn's
  // time at once for every peer (when this device is the master).
  virtual void SetStateNextTurn(const std::string& messageText, bool timeToFinish) = 0;
  // The players panel of the scene.
  virtual quibbo::UIPlayers* UIPlayers() = 0;
  // The bubble of chat phrase `chatID` (1..10) over the player, with its sound.
  virtual void ShowChat(int actorNumber, int chatID) = 0;
  // A bubble with `text` over the player (actor 0: the bot slot) and the sound
  // `seID` (an SE value; 0 or less plays nothing), loud over the local player
  // and soft over the others.
  virtual void ShowChat(int actorNumber, const std::string& text, int seID) = 0;
};

// The result scene's chat bubbles (SceneResult.ShowChat).
class ResultSceneLink {
 public:
  virtual ~ResultSceneLink() = default;
  virtual void ShowChat(int actorNumber, int chatID) = 0;
};

// The guessing panel (QuizManager).
class QuizPanelLink {
 public:
  virtual ~QuizPanelLink() = default;
  virtual void ShowDrawerFinished() = 0;
};

// The scene's stroke replayer (DrawTracer.I): the players panel shows the bot's
// mark once a recorded doodle has been replayed to its end.
class ReplayLink {
 public:
  virtual ~ReplayLink() = default;
  // DrawTracer.finished.
  virtual bool ReplayFinished() const = 0;
};

// One registered controller: its behaviour (for liveness) and the view it offers.
template <class View>
class SceneSlot {
 public:
  void Register(engine::Behaviour& owner, View& view) {
    owner_ = &owner;
    view_ = &view;
  }
  // Clears the slot if `owner` holds it (a newer controller may have replaced it).
  void Unregister(const engine::Behaviour& owner) {
    if (owner_.Get() == &owner) *this = SceneSlot();
  }
  // The view, or null when nothing live is registered.
  View* Get() const { return owner_.Get() ? view_ : nullptr; }
  // The view when its behaviour also runs (enabled and active), else null.
  View* GetActive() const {
    engine::Behaviour* owner = owner_.Get();
    return owner && owner->IsActiveAndEnabled() ? view_ : nullptr;
  }

 private:
  engine::Weak<engine::Behaviour> owner_;
  View* view_ = nullptr;
};

class MatchScenes {
 public:
  MatchScenes() = delete;

  static inline SceneSlot<PlaySceneLink> play;             // ScenePlay.I
  static inline SceneSlot<ResultSceneLink> result;         // SceneResult.I
  static inline SceneSlot<engine::Behaviour> drawManager;  // DrawManager.I: the local player draws
  static inline SceneSlot<QuizPanelLink> quizManager;      // QuizManager.I
  static inline SceneSlot<ReplayLink> drawTracer;          // DrawTracer.I

  static void ClearAll() {
    play = {};
    result = {};
    drawManager = {};
    quizManager = {};
    drawTracer = {};
  }
};

}  // namespace quibbo
