// A drawing turn for tests, on one device with no room server: an offline
// room joined through the real connection manager, a "ScenePlay" made of the
// real drawing panel and a stand-in for the play scene whose clock, time limit
// and next-turn state the test sets, and a real Input the test's fingers go
// through (900 x 1400 pixels: one pixel per design unit). Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/input.h"
#include "engine/ui/ui_canvas.h"
#include "engine/world.h"
#include "game/canvas/stroke_arrays.h"
#include "game/frame/game.h"
#include "game/layouts/draw_panel_layout.h"
#include "game/layouts/widget_prefabs.h"
#include "game/match/online_manager.h"
#include "game/match/player_property.h"
#include "game/match/scene_links.h"

namespace quibbo::testing {

class StandInPlay : public engine::Behaviour, public PlaySceneLink {
 public:
  float clock = 1;
  int timeLimit = 60;
  bool nextTurn = false;
  std::vector<std::pair<std::string, bool>> nextTurnCalls;  // (message, timeToFinish)

  float TimeSec() const override { return clock; }
  float TimeLeft() const override { return static_cast<float>(timeLimit) - clock; }
  int GetTimeLimit() const override { return timeLimit; }
  bool IsStateNextTurn() const override { return nextTurn; }
  float GetStateNextTurnTimeLeft() const override { return nextTurn ? std::max(0.0f, TimeLeft()) : -1.0f; }
  void SetStateNextTurn(const std::string& messageText, bool timeToFinish) override {
    nextTurn = true;
    nextTurnCalls.emplace_back(messageText, timeToFinish);
  }
  quibbo::UIPlayers* UIPlayers() override { return nullptr; }
  void ShowChat(int, int) override {}
  void ShowChat(int, const std::string&, int) override {}

 protected:
  void Awake() override { MatchScenes::play.Register(*this, static_cast<PlaySceneLink&>(*this)); }
  void OnDestroy() override { MatchScenes::play.Unregister(*this); }
};

class DrawTurnScene {
 public:
  explicit DrawTurnScene(Game::Mode mode) : owned_(std::make_unique<engine::World>()), world(*owned_) {
    Init(mode);
  }
  // In a world that already runs other services (the backend account).
  DrawTurnScene(Game::Mode mode, engine::World& external) : world(external) { Init(mode); }
  ~DrawTurnScene() {
    engine::Input::SetCurrent(nullptr);
    Game::mode = Game::Mode::None;
  }
  DrawTurnScene(const DrawTurnScene&) = delete;
  DrawTurnScene& operator=(const DrawTurnScene&) = delete;

  void Init(Game::Mode mode) {
    Game::mode = mode;
    world.Screen() = {nullptr, 900, 1400};
    input.SetScreenSize(900, 1400);
    engine::Input::SetCurrent(&input);
    RegisterWidgetPrefabs(world);  // the finish's confetti
    world.RegisterScene("ScenePlay", [this](engine::World& w) {
      engine::Object& canvas = engine::UiCanvas::Ensure(w).GetObject();
      play = &w.CreateObject("ScenePlay").AddComponent<StandInPlay>();
      parts = BuildDrawPanel(canvas);
    });
  }

  // Joins the offline room (the scene loads) and shows the drawing panel.
  void Enter() {
    OnlineManager::Create(world).ConnectOffline();
    Frames(3);
    parts.panel->SetActive(true);
    Frames(1);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void Frame(const std::function<void(engine::Input&)>& fingers = {}) {
    input.BeginFrame();
    if (fingers) fingers(input);
    world.Tick(1.0 / 60);
  }

  DrawManager& Manager() { return *parts.drawManager; }
  SimpleDrawingTool& Tool() { return parts.drawManager->panel().simpleDraw->Tool(); }
  PunClient& Pun() { return OnlineManager::I()->Pun(); }
  // Screen position of a canvas rate.
  engine::Vec2 At(float rx, float ry) {
    engine::Vec2 p;
    Tool().ConvertCanvasRatetoScreenP({rx, ry}, p);
    return p;
  }
  // The lines the local player published, as their words.
  std::vector<std::vector<std::int32_t>> Published() {
    std::vector<std::vector<std::int32_t>> lines;
    const net::rooms::Player& me = Pun().LocalPlayer();
    for (int i = 0; i < PlayerProperty::GetLineCount(me); ++i) {
      const auto* words = PlayerProperty::GetLineData(me, i);
      lines.push_back(words ? *words : std::vector<std::int32_t>{});
    }
    return lines;
  }
  // A stroke of `moves` moves, one a frame, 7 pixels apart, from `from` to the right.
  void Stroke(engine::Vec2 from, int moves, std::int64_t finger = 1) {
    Frame([&](engine::Input& in) { in.FingerDown(finger, from); });
    for (int k = 1; k <= moves; ++k) {
      Frame([&](engine::Input& in) { in.FingerMove(finger, from + engine::Vec2{7.0f * k, 0}); });
    }
    Frame([&](engine::Input& in) { in.FingerUp(finger, from + engine::Vec2{7.0f * moves, 0}); });
  }

  std::unique_ptr<engine::World> owned_;
  engine::World& world;
  engine::Input input;
  StandInPlay* play = nullptr;
  DrawPanelParts parts;
};

}  // namespace quibbo::testing
