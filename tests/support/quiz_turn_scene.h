// A guessing turn for tests: a "ScenePlay" made of the real guessing panel (its
// replay canvas and replayer included) and a stand-in for the play scene, whose
// clock is the room's match clock and whose next-turn state the panel's calls
// set, as the play scene's would. The device joins through the real connection
// manager, offline (one device, its own master) or to a server on loopback.
// The test decides the turn's answers and shows the panel, as the play scene's
// quiz state does. Main thread only.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/ui_canvas.h"
#include "engine/world.h"
#include "game/frame/game.h"
#include "game/layouts/play_layout.h"
#include "game/layouts/quiz_panel_layout.h"
#include "game/layouts/widget_prefabs.h"
#include "game/match/no_play_to_quit.h"
#include "game/match/online_manager.h"
#include "game/match/player_property.h"
#include "game/match/room_property.h"
#include "game/match/scene_links.h"
#include "game/match/turn_log.h"
#include "game/match/turn_state.h"
#include "game/quiz/quiz_manager.h"
#include "game/scenes/scene_play.h"

namespace quibbo::testing {

class QuizPlayStandIn : public engine::Behaviour, public PlaySceneLink {
 public:
  int timeLimit = 60;
  bool nextTurn = false;
  std::vector<std::pair<std::string, bool>> nextTurnCalls;  // (message, timeToFinish)
  std::vector<std::string> cheers;                          // "actor:text"
  QuizManager* quiz = nullptr;

  float TimeSec() const override {
    OnlineManager* online = OnlineManager::I();
    return online && online->Pun().InRoom() ? RoomProperty::GetTime(online->Pun()) : 0;
  }
  float TimeLeft() const override { return static_cast<float>(timeLimit) - TimeSec(); }
  int GetTimeLimit() const override { return timeLimit; }
  bool IsStateNextTurn() const override { return nextTurn; }
  float GetStateNextTurnTimeLeft() const override {
    if (!nextTurn) return -1;
    float t = TimeLeft();
    return t >= 0 ? t : std::clamp(t + 8, 0.0f, 8.0f);
  }
  // As the play scene: the message goes to the guessing panel when it is shown.
  void SetStateNextTurn(const std::string& messageText, bool timeToFinish) override {
    nextTurn = true;
    nextTurnCalls.emplace_back(messageText, timeToFinish);
    if (!messageText.empty() && quiz && quiz->GetObject().ActiveInHierarchy()) quiz->ShowResult(messageText);
  }
  quibbo::UIPlayers* UIPlayers() override { return nullptr; }
  void ShowChat(int, int) override {}
  void ShowChat(int actorNumber, const std::string& text, int) override {
    cheers.push_back(std::to_string(actorNumber) + ":" + text);
  }

 protected:
  void Awake() override { MatchScenes::play.Register(*this, static_cast<PlaySceneLink&>(*this)); }
  void OnDestroy() override { MatchScenes::play.Unregister(*this); }
};

class QuizTurnScene {
 public:
  explicit QuizTurnScene(engine::World& world) : world(world) {
    Game::mode = Game::Mode::Online;
    world.Screen() = {nullptr, 900, 1400};
    RegisterWidgetPrefabs(world);             // the right answer's confetti
    play_layout::RegisterPlayPrefabs(world);  // the drawer's "done" bubble
    NoPlaytoQuit::Create(world);
    world.RegisterScene("ScenePlay", [this](engine::World& w) {
      engine::Object& canvas = engine::UiCanvas::Ensure(w).GetObject();
      play = &w.CreateObject("ScenePlay").AddComponent<QuizPlayStandIn>();
      parts = BuildQuizPanel(canvas, ScenePlay::chatListJp);
      play->quiz = parts.quizManager;
      TurnLog::Begin();
    });
  }
  ~QuizTurnScene() {
    Game::mode = Game::Mode::None;
    TurnState::Reset();
  }
  QuizTurnScene(const QuizTurnScene&) = delete;
  QuizTurnScene& operator=(const QuizTurnScene&) = delete;

  // One device alone: an offline room, where this device is the master.
  void EnterOffline() {
    OnlineManager::Create(world).ConnectOffline();
    Frames(3);
  }
  // Starts connecting to the room service on 127.0.0.1:port; the caller pumps until joined.
  void ConnectOnline(std::uint16_t port) {
    OnlineManager::serviceSettings.host = "127.0.0.1";
    OnlineManager::serviceSettings.port = port;
    OnlineManager::serviceSettings.pingIntervalMs = 100;
    OnlineManager::Create(world).Connect();
  }

  // The turn as every peer reads it from the room (what SetupByRoomProp fills).
  void SetTurn(std::array<std::string, 4> answers, std::string adjective, int drawer) {
    TurnState::answers = std::move(answers);
    TurnState::adjects = {std::move(adjective), "", ""};
    TurnState::drawerPunID = drawer;
  }
  // The play scene's quiz state: the panel shows and starts.
  void Show() {
    parts.panel->SetActive(true);
    Frames(1);
  }
  // The next turn's scene, with this device's turn state reset.
  void Reload() {
    PlayerProperty::RestartProp(Pun(), Pun().LocalPlayer(), true);
    world.LoadScene("ScenePlay");
    Frames(1);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Tick(1.0 / 60);
  }

  QuizManager& Quiz() { return *parts.quizManager; }
  PunClient& Pun() { return OnlineManager::I()->Pun(); }
  Finish LocalFinish() { return PlayerProperty::GetFinish(Pun().LocalPlayer()); }
  bool Visible(const engine::Object* o) const { return o && o->ActiveSelf(); }

  engine::World& world;
  QuizPlayStandIn* play = nullptr;
  QuizPanelParts parts;
};

}  // namespace quibbo::testing
