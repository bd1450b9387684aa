// The guesser's side of a turn in the play scene: four answer choices in this
// device's own shuffled order, the seconds left, the drawer's name, the one
// guess, the points by place, the intro and answer-button guides, the chat
// phrases, the like and the report of the doodle, and the statistics of the
// guessed doodle, its author and the local player on the backend.
// The play scene owns the panel and activates it in its quiz state; the panel
// registers itself as I() when it starts and is replaced by the next scene's.
// Main thread only: per-frame update, button handlers and the record fetch's
// completion (delivered in the backend client's pump).
#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/behaviour.h"
#include "engine/object.h"
#include "engine/ui/ui_text.h"
#include "game/backend/nc_extension.h"
#include "game/match/scene_links.h"
#include "game/sound/sound_ids.h"

namespace quibbo {

class PunClient;

class QuizManager : public engine::Behaviour, public QuizPanelLink {
 public:
  static constexpr int answerCount = 4;
  static constexpr int chatCount = 10;
  // Report buttons: 0 opens the reasons, 1..3 are the reasons, 4 closes them.
  static constexpr int kickOpen = 0;
  static constexpr int kickCancel = 4;
  // Frames the intro message stays up at most.
  static constexpr int guideFrames = 420;

  // The sounds a wrong answer and a time-up draw from.
  static const std::array<SE, 5> seWrongs;

  ~QuizManager() override;

  // The running panel, or null.
  static QuizManager* I() { return instance_; }

  // ---- view references, set by the layout ----
  engine::Object* panelQuiz = nullptr;
  engine::UiText* textAnswer = nullptr;
  engine::UiText* textAdjective = nullptr;
  engine::UiText* textSec = nullptr;
  engine::UiText* textDrawer = nullptr;
  // One label per answer button; the button is the label's parent, and the parent is what is scaled.
  std::array<engine::UiText*, answerCount> textAnswers{};
  engine::Object* panelResult = nullptr;
  engine::UiText* textResult = nullptr;
  engine::Object* panelMessage = nullptr;
  engine::UiText* textMessage = nullptr;
  engine::Object* panelKick = nullptr;
  engine::Object* buttonKick = nullptr;
  engine::Object* buttonLike = nullptr;
  engine::UiText* textLike = nullptr;

  // ---- turn state ----
  NcObject doodleObj;  // the "Doodle" being guessed
  NcObject drawerObj;  // its author's "Artist"
  // 0 no record; 2 doodle and author fetched; 3 the name shown, statistics may be counted.
  int dbReady = 0;
  // Points earned this turn; negative until the local player holds a place.
  int resultEarned = -1;
  int guideCase = 0;
  int guideStep = 0;
  // Frames of the answer-button pulse; -1 once an answer was tapped.
  int guideAnswers = 0;
  // Scene time of the last chat phrase sent.
  float chatLastTime = 0;

  // The drawer is done: the like button and a "できた！" bubble.
  void ShowDrawerFinished() override;
  // The result overlay with `text`; the idle watch stops.
  void ShowResult(const std::string& text);
  // The time is up and no guess was made: the answer revealed, a wrong sound,
  // the play counted as not right, the like button.
  void ShowTimeUp();
  // Saves the doodle, its author and the local record (no retry), then runs `callback`.
  void UploadDoodleArtist(std::function<void()> callback = {});
  bool IsDBReady() const { return dbReady > 2; }
  void ShowMessage(const std::string& text);

  // ---- buttons ----
  void OnAnswers(int index);
  void OnGiveUp();
  void OnMessage();
  void OnChat(int index);
  void OnKick(int index);
  void OnLike();

  // Test hook for scripts: the shown button (0..3) holding the right answer, -1 before set-up.
  int CorrectAnswerIndex() const;

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void SetupLetters();
  void UpdateGuide();
  void UpdateButtonGuide();
  void UpdateDoodleArtist();
  void UpdatePoint();
  void UpdateTracer();
  // The seconds label; returns the shown value.
  int UpdateSeconds();
  void UpdateTimeUp(int shown);

  bool CheckAnswer() const;
  bool ShowCorrect();
  void WrongAnswerShowCorrect();
  void SendKickReason(int reasonID);
  void SetAnswerScales(float scale);
  bool ResultShown() const;
  void PlayWrongSound();
  // Takes the doodle source's prepared record when it is the turn's; false otherwise.
  bool TakePrepared(const std::string& doodleID);
  void StartFetch(const std::string& doodleID);

  static inline QuizManager* instance_ = nullptr;
};

}  // namespace quibbo
