// "SceneTitle": the first scene and the one every mode returns to. Its
// controller starts sound and advertisements, shows the version, the name and
// the latest doodles, waits for the backend account, connects to the room
// service without joining a room (so the players online can be counted), may
// ask for a store review, shows an interstitial once enough turns were played
// (going on without it when none is ready within kInterstitialWaitSeconds),
// and offers every entry: the online match, free draw, free quiz, the name
// entry (free the first time, then paid with a rewarded advertisement), the
// doodles' sharing, the contact page and, for moderators, the inspection.
// Main thread only.
#pragma once

#include <string>

#include "engine/behaviour.h"
#include "engine/world.h"
#include "game/frame/game.h"
#include "game/layouts/title_layout.h"
#include "game/scenes/title_status.h"
#include "game/sound/sound_ids.h"

namespace quibbo {

class SceneTitle : public engine::Behaviour {
 public:
  // The start sequence, one step after the other; Idle waits for the player's choice.
  enum class Step { Starting, WaitingAccount, WaitingInterstitial, ShowingInterstitial, Idle };

  // An interstitial that is not ready by then is skipped for this visit ("turns" stays, so the next visit asks
  // again).
  static constexpr float kInterstitialWaitSeconds = 5;
  static constexpr const char* kSceneName = "SceneTitle";
  static constexpr const char* kInspectScene = "SceneInspect";

  explicit SceneTitle(TitleParts parts) : parts_(parts) {}

  static SceneTitle* I() { return instance_; }

  // The name field's text with its line breaks and the backend's meta characters removed.
  static std::string CleanName(const std::string& text);

  void OnStart();
  void OnNameEntry();
  void OnValueChange();
  void OnEndEdit();
  void OnNameEntryOK();
  void OnInspect();
  void OnDrawSolo();
  void OnQuizSolo();
  void OnDoodle(int index);
  void OnContactUs();
  // Opens the name panel with the field focused (after the checks above, and for look checks).
  void OpenNamePanel();

  Step step() const { return step_; }
  int lastActives() const { return lastActives_; }
  const TitleParts& parts() const { return parts_; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void WireButtons();
  void ShowSavedName();
  void StepWaitingAccount();
  void StepWaitingInterstitial();
  void ConnectIdle();
  void AfterReview();
  void ShowInterstitial();
  void UpdateActives(const TitleStatus& status);
  void ShowStatus(const TitleStatus& status);
  void EnterOffline(Game::Mode mode);
  void Play(SE effect, float volume = 0.6f);

  static inline SceneTitle* instance_ = nullptr;

  TitleParts parts_;
  Step step_ = Step::Starting;
  bool connectAsked_ = false;
  int lastActives_ = 0;
  float interstitialWaited_ = 0;
  engine::Object* loading_ = nullptr;
  TitleStatus shown_{ServiceStep::Waiting, ServiceStep::Waiting, ServiceStep::Waiting, -1};
};

// Builds "SceneTitle" into `world` (register it as the scene's builder).
void BuildSceneTitle(engine::World& world);

// The title with its name panel open, for look checks only: no scene leads to it.
inline constexpr const char* kScenePreviewNameEntry = "ScenePreviewNameEntry";
void BuildScenePreviewNameEntry(engine::World& world);

}  // namespace quibbo
