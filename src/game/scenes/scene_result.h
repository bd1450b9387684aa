// "SceneResult": after the last round of an online match. Its controller
// ranks the room's players by their points (equal points keep the room's
// list order), reveals the places one by one from fourth to first and then
// the local player's own, shows the doodles saved during the match, lets the
// players send closing chat phrases while still in the room, leaves the room
// after 30 seconds, and offers retry (a new online match) and quit (the
// title), both through the interstitial advertisement. Writes the ranking to
// the turn log. Main thread only; SceneResult::I() is the running one.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/world.h"
#include "game/layouts/result_layout.h"
#include "game/match/scene_links.h"
#include "game/scenes/result_ranking.h"
#include "game/sound/sound_ids.h"

namespace quibbo {

class SceneResult : public engine::Behaviour, public ResultSceneLink {
 public:
  static constexpr const char* kSceneName = "SceneResult";
  static constexpr float kLeaveSeconds = 30;
  static constexpr float kRevealStepSeconds = 0.5f;
  static constexpr float kChatRepeatSeconds = 0.5f;

  // The closing phrases by chat id 1..4 (index 0 is empty) and their sounds.
  static const std::array<std::string, 5> chatListJp;
  static const std::array<std::string, 5> chatListEn;
  static const std::array<SE, 5> chatSeList;
  static const std::array<std::string, 5> textPlaceListJp;
  static const std::array<std::string, 5> textPlaceListEn;

  // Without `entries` the players are read from the room; with them (look checks) no room is needed.
  SceneResult(ResultParts parts, std::optional<std::vector<ResultEntry>> entries, int localActor);

  static SceneResult* I() { return instance_; }

  void ShowChat(int actorNumber, int chatID) override;
  void OnChat(int index);
  void OnDoodle(int slot);
  void OnRetry();
  void OnQuit();

  const ResultRanking& ranking() const { return ranking_; }
  const std::vector<ResultEntry>& entries() const { return entries_; }
  int revealStep() const { return revealStep_; }
  bool loadNextScene() const { return loadNextScene_; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  enum class Exit { Retry, Quit };

  void ReadRoomEntries();
  void InitPlayers();
  void InitPlaces();
  void InitDoodles();
  void WireButtons();
  void StepReveal();
  void RevealRank(int rank);
  void RevealOwnPlace();
  void Leave(Exit exit);
  void AfterAdvertisement(Exit exit);

  static inline SceneResult* instance_ = nullptr;

  ResultParts parts_;
  std::vector<ResultEntry> entries_;
  bool fromRoom_;
  int localActor_;
  ResultRanking ranking_;
  int myplace = 0;
  bool loadNextScene_ = false;
  float sceneTime_ = 0;
  float chatLastTime = -1000;
  // 0..3 reveal rank indices 3..0, 4 the own place; 5 when the reveal is over.
  int revealStep_ = 0;
  float revealTimer_ = 0;
};

// Builds "SceneResult" into `world` (register it as the scene's builder).
void BuildSceneResult(engine::World& world);
// The result of `entries` without a room (look checks and tests).
void BuildSceneResultWith(engine::World& world, std::vector<ResultEntry> entries, int localActor);
// The result of a four-player match without a room, for look checks only.
inline constexpr const char* kScenePreviewResult = "ScenePreviewResult";
void BuildScenePreviewResult(engine::World& world);

}  // namespace quibbo
