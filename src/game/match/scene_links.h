// Where the match's property code reaches the scene controllers that show its
// events: the play scene, the result scene, the drawing controller and the
// guessing panel. Each controller registers itself when it starts; a slot reads
// as empty once its owner is destroyed, so "if the scene exists" is a null test
// and a call never reaches a destroyed scene. Main thread only.
#pragma once

#include <string>

#include "engine/behaviour.h"
#include "engine/lifetime.h"

namespace quibbo {

// The play scene's chat bubbles (ScenePlay.ShowChat).
class PlaySceneLink {
 public:
  virtual ~PlaySceneLink() = default;
  // The bubble of chat phrase `chatID` over the player.
  virtual void ShowChat(int actorNumber, int chatID) = 0;
  // A bubble with `text` over the player and the cheering sound People8888.
  virtual void ShowCheer(int actorNumber, const std::string& text) = 0;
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

  static void ClearAll() {
    play = {};
    result = {};
    drawManager = {};
    quizManager = {};
  }
};

}  // namespace quibbo
