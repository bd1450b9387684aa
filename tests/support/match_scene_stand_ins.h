// Stand-ins for the scene controllers the match code reaches through
// MatchScenes (play scene, result scene, drawing controller, guessing panel):
// a behaviour on an object of a test's world that registers itself in the
// slots it is asked to fill and records what it is asked to show.
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/world.h"
#include "game/match/scene_links.h"
#include "game/sound/sound_ids.h"

namespace quibbo::testing {

class SceneStandIn : public engine::Behaviour, public PlaySceneLink, public QuizPanelLink {
 public:
  struct Slots {
    bool play = false, result = false, drawManager = false, quizManager = false;
  };
  explicit SceneStandIn(Slots slots) : slots_(slots) {}

  // "play chat 2:3", "result chat 2:3", "bubble 2:+300 People8888", "drawer finished".
  std::vector<std::string> shown;

  void ShowChat(int actorNumber, int chatID) override { shown.push_back("play chat " + Pair(actorNumber, chatID)); }
  void ShowChat(int actorNumber, const std::string& text, int seID) override {
    std::string sound = seID > 0 && seID < kEffectCount ? std::string(kEffectNames[static_cast<std::size_t>(seID)])
                                                        : "no sound";
    shown.push_back("bubble " + std::to_string(actorNumber) + ":" + text + " " + sound);
  }
  // The rest of the play scene is not asked for by the property code.
  float TimeSec() const override { return 0; }
  float TimeLeft() const override { return 0; }
  int GetTimeLimit() const override { return 0; }
  bool IsStateNextTurn() const override { return false; }
  float GetStateNextTurnTimeLeft() const override { return -1; }
  void SetStateNextTurn(const std::string&, bool) override {}
  quibbo::UIPlayers* UIPlayers() override { return nullptr; }
  void ShowDrawerFinished() override { shown.push_back("drawer finished"); }

  // Makes an object in `world` carrying a stand-in for `slots`.
  static SceneStandIn& Create(engine::World& world, Slots slots) {
    return world.CreateObject("SceneStandIn").AddComponent<SceneStandIn>(slots);
  }

 protected:
  void Awake() override {
    if (slots_.play) MatchScenes::play.Register(*this, static_cast<PlaySceneLink&>(*this));
    if (slots_.result) MatchScenes::result.Register(*this, resultView_);
    if (slots_.drawManager) MatchScenes::drawManager.Register(*this, *this);
    if (slots_.quizManager) MatchScenes::quizManager.Register(*this, static_cast<QuizPanelLink&>(*this));
  }

 private:
  // The result scene's chat has the same signature as the play scene's, so it gets its own view.
  struct ResultView : ResultSceneLink {
    explicit ResultView(SceneStandIn& owner) : owner(owner) {}
    void ShowChat(int actorNumber, int chatID) override {
      owner.shown.push_back("result chat " + Pair(actorNumber, chatID));
    }
    SceneStandIn& owner;
  };
  static std::string Pair(int a, int b) { return std::to_string(a) + ":" + std::to_string(b); }

  Slots slots_;
  ResultView resultView_{*this};
};

}  // namespace quibbo::testing
