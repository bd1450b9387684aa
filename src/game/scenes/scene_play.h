// The controller of "ScenePlay", the scene of one turn: an online turn, a
// solo drawing, or a recorded doodle the lone master guesses while it waits.
// A state machine (one state method per state, each entered through its
// SetState... operation): it waits to be in a room, lets the master set the
// turn up, reads the turn from the room, hands it to the drawing controller
// or the guessing panel, watches the clock and the players, keeps the
// after-time and then moves every peer to the next turn by reloading the
// scene (or to the result after the last round). The turn fields (TurnState)
// are static and outlive the scene; everything else lives for one turn.
// Main thread only.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/lifetime.h"
#include "engine/object.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/frame/game_behaviour.h"
#include "game/match/scene_links.h"
#include "game/match/turn_state.h"
#include "game/scenes/play_controllers.h"

namespace net::rooms {
struct Room;
}

namespace quibbo {

class DrawManager;
class QuizManager;
class PunClient;

class ScenePlay : public GameBehaviour, public TurnState, public PlaySceneLink {
 public:
  static constexpr const char* kSceneName = "ScenePlay";
  static constexpr const char* kResultScene = "SceneResult";
  static constexpr const char* kTitleScene = "SceneTitle";
  static constexpr const char* kTurnsKey = "turns";
  // Below this many seconds left a player who arrives waits for the next turn.
  static constexpr float lateEntrySec = 20;

  // The scene's objects the controller works with (it creates none of them).
  struct Parts {
    DrawManager* drawManager = nullptr;
    engine::Object* panelDraw = nullptr;
    QuizManager* quizManager = nullptr;
    engine::Object* panelQuiz = nullptr;
    engine::Object* panelAlone = nullptr;
    quibbo::UIPlayers* uiPlayers = nullptr;
    engine::Object* panelPlayers = nullptr;
    engine::Object* imageWaiting = nullptr;
    std::vector<engine::UiText*> textPlayers;
    std::vector<engine::UiText*> textPoints;
    std::vector<engine::UiImage*> imagePlayerOX;
    engine::UiText* textRound = nullptr;
    engine::Object* roundPanel = nullptr;  // what hides with the round label (the label's own object when null)
    engine::Object* buttonQuit = nullptr;
    engine::Object* noticePointStart = nullptr;
    engine::Object* noticeFinalDouble = nullptr;
  };

  explicit ScenePlay(Parts parts);
  ~ScenePlay() override;

  // The running controller, or null.
  static ScenePlay* I() { return instance_.Get(); }

  // Seconds of this turn; the room's "L" once the turn is read.
  int timeLimit = 0;
  // The lists of this scene (the remote configuration's when it starts).
  std::vector<std::string> themeList;
  std::vector<std::string> adjectiveList;
  // The round banner has been handled.
  bool noticed = false;
  // The turn has been marked to end at once.
  bool flagTimeToFinish = false;

  // The chat phrases by id (1..10; 0 holds none) and their sounds.
  static const std::array<std::string_view, 11> chatListJp;
  static const std::array<std::string_view, 11> chatListEn;
  static const std::array<int, 11> chatSeList;

  // ---- PlaySceneLink ----
  float TimeSec() const override;
  float TimeLeft() const override { return static_cast<float>(timeLimit) - TimeSec(); }
  int GetTimeLimit() const override { return timeLimit; }
  bool IsStateNextTurn() const override;
  float GetStateNextTurnTimeLeft() const override;
  void SetStateNextTurn(const std::string& messageText, bool timeToFinish) override;
  quibbo::UIPlayers* UIPlayers() override { return parts_.uiPlayers; }
  void ShowChat(int actorNumber, int chatID) override;
  void ShowChat(int actorNumber, const std::string& text, int seID) override;

  // ---- buttons ----
  void OnQuit();
  void OnDrawAlone();

  // The current state by name, as scripts and the turn log see it: "matching",
  // "ready", "quiz_alone", "draw", "quiz", "next_turn" or "none".
  std::string_view StateName() const;
  // Whether the turn is over: on the master by the clock (about 9 seconds past
  // the limit), elsewhere when the master's turn counter has moved on.
  bool CheckTimeToTurn() const;
  // The scene's lists and the configured rates, for the theme derivation.
  ThemeInputs Inputs() const;
  // Reads the turn from the room into the turn fields and `timeLimit`; false
  // (changing nothing) while the room has no start time.
  bool SetupByRoomProp(const net::rooms::Room& room);

  // ---- states ----
  void StateMatching();
  void StateReady();
  void StateQuizAlone();
  void StateDraw();
  void StateQuiz();
  void StateNextTurn();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void GameUpdate() override;

 private:
  void SetStateMatching();
  void SetStateReady();
  void SetStateQuizAlone();
  void SetStateDraw();
  void SetStateQuiz();

  PunClient* Pun() const;
  const net::rooms::Room* CurrentRoom() const;
  bool IsMaster() const;
  int LocalActor() const;
  bool InState(void (ScenePlay::*method)()) const;

  void ShowRound();
  void HideRound();
  void ShowNotice();
  void UpdateQuitButton(const net::rooms::Room& room);
  void TurnSetup();
  void SetupRecordedTurn();
  void StartTurn();
  void PlayMusicLater();
  bool TurnReadable(const net::rooms::Room& room);
  void TurnCheck();
  void Celebrate();
  void TransitNextTurn();
  void AfterUpload();
  void LoadNextScene();
  void UploadDoodleArtist(std::function<void()> done);
  void ShowDrawPanel(bool show);
  void ShowQuizPanel(bool show);
  void LogStateChange();
  void RecordTurn();
  void FinishTurnRecord();

  static inline engine::Weak<ScenePlay> instance_;

  Parts parts_;
  PlayControllers controllers_;
  // Set when the source of recorded doodles has run out: the lone master then draws.
  bool skipQuizAlone_ = false;
  std::string_view loggedState_ = "none";
};

}  // namespace quibbo
