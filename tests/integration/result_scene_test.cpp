// The result scene in this process with the real services: the reveal of a
// two-player match, and, in a real room on a loopback server, the closing
// chat's pace and bubbles, the leave after 30 seconds of game time and a
// retry refused while no advertisement is ready.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/world.h"
#include "game/ads/ads_manager.h"
#include "game/ads/house_ad_provider.h"
#include "game/backend/nc_artist.h"
#include "game/backend/nc_client.h"
#include "game/backend/nc_settings.h"
#include "game/backend/nc_user.h"
#include "game/frame/game.h"
#include "game/layouts/play_layout.h"
#include "game/layouts/service_prefabs.h"
#include "game/layouts/widget_prefabs.h"
#include "game/match/chat_bubble.h"
#include "game/match/online_manager.h"
#include "game/scenes/scene_result.h"
#include "game/scenes/server_settings.h"
#include "game/scenes/service_objects.h"
#include "game/storage/kv_save_data.h"
#include "support/game_hosts.h"
#include "support/pump.h"
#include "support/server_process.h"
#include "support/temp_dir.h"

namespace quibbo {
namespace {

class ResultSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    KvSaveData::ResetForTesting();
    ResetNcSettings();
    NcClient::Reset();
    world = std::make_unique<engine::World>();
    RegisterServicePrefabs(*world);
    RegisterWidgetPrefabs(*world);
    play_layout::RegisterPlayPrefabs(*world);  // the chat bubble, registered with the play scene
    world->RegisterScene(SceneResult::kSceneName, BuildSceneResult);
  }

  void TearDown() override {
    world.reset();
    NcClient::Reset();
    NCArtist::SetMyObj(nullptr);
    ResetNcSettings();
    OnlineManager::serviceSettings = {};
    Game::mode = Game::Mode::None;
    AdsManager::SetProvider(std::make_unique<HouseAdProvider>());
    ASSERT_TRUE(ServerSettings::Apply(ServerSettings::kDefaultUrl, "quibbo").Ok());
    KvSaveData::ResetForTesting();
  }

  void Frame() { world->Tick(1.0 / 60); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  bool RunUntil(const std::function<bool()>& done) {
    return testing::PumpUntil([&] { Frame(); }, done, 3000);
  }

  // Which rows show their place label, by row.
  std::vector<bool> PlacesShown() const {
    std::vector<bool> shown;
    for (int i = 0; i < ResultParts::kRows; ++i) {
      engine::Object* o = Part("Row" + std::to_string(i) + "/Medal/TextPlace");
      shown.push_back(o && o->ActiveInHierarchy());
    }
    return shown;
  }
  bool OwnPlaceShown() const { return Part("PlaceBadge")->ActiveInHierarchy(); }
  // A part of the scene's UI, shown or not.
  engine::Object* Part(const std::string& path) const { return world->Find("Canvas")->Find(path); }
  std::string TextOf(const std::string& path) const { return Part(path)->GetComponent<engine::UiText>()->text; }

  // The match is over: the room is joined on a loopback server, and the result scene shows.
  void ShowResultInARoom(HouseAdTiming ads) {
    ASSERT_TRUE(server.Start());
    ASSERT_TRUE(ServerSettings::Apply("http://127.0.0.1:" + std::to_string(server.Port()), "quibbo").Ok());
    AdsManager::SetProvider(std::make_unique<HouseAdProvider>(ads));
    world->RegisterScene("ScenePlay", [](engine::World& w) {
      engine::UiCanvas::Ensure(w);
      EnsureServiceObjects(w);
    });
    KvSaveData::SetString("name", "けっか");
    world->LoadScene("ScenePlay");
    ASSERT_TRUE(RunUntil([] { return NCUser::I && NCUser::I->ready; }));
    Game::mode = Game::Mode::Online;
    OnlineManager::I()->Connect();
    ASSERT_TRUE(RunUntil([] { return OnlineManager::I()->Pun().InRoom(); }));
    world->LoadScene(SceneResult::kSceneName);
    Frames(2);
    ASSERT_NE(SceneResult::I(), nullptr);
  }

  // The phrases of the chat bubbles showing now, with their scales.
  std::map<std::string, float> Bubbles() const {
    std::map<std::string, float> shown;
    for (engine::Object* o : world->Find("Canvas")->Children()) {
      if (auto* b = o->GetComponent<ChatBubble>(); b && b->text) shown[b->text->text] = b->scale;
    }
    return shown;
  }

  testing::TempDir dataDir;
  testing::ScopedDataDir scopedDataDir{dataDir.Path()};
  testing::ScopedGameHosts hosts;
  std::unique_ptr<engine::World> world;
  testing::ServerProcess server;
};

TEST_F(ResultSceneTest, TwoPlayersRevealNothingForTwoStepsThenSecondFirstAndTheOwnPlace) {
  world->RegisterScene("Preview", [](engine::World& w) {
    BuildSceneResultWith(w, {{1, "あ", 4}, {2, "い", 4}}, 2);
  });
  world->LoadScene("Preview");
  Frames(2);  // the load, then the scene's start
  SceneResult& result = *SceneResult::I();
  EXPECT_EQ(result.ranking().rankPunID, (std::vector<int>{1, 2})) << "equal points: list order";
  EXPECT_EQ(TextOf("Row0/Medal/TextPlace"), "１位");
  EXPECT_EQ(TextOf("Row1/Medal/TextPlace"), "２位");
  EXPECT_EQ(TextOf("PlaceBadge/TextPlace"), "２位");

  // One row of expectations per half-second step: fourth, third, second, first, the own place.
  const std::vector<std::vector<bool>> steps{
      {false, false, false, false}, {false, false, false, false}, {false, true, false, false},
      {true, true, false, false},   {true, true, false, false},
  };
  for (std::size_t step = 0; step < steps.size(); ++step) {
    EXPECT_FALSE(OwnPlaceShown()) << "step " << step;
    Frames(30);
    EXPECT_EQ(PlacesShown(), steps[step]) << "after step " << step;
  }
  EXPECT_TRUE(OwnPlaceShown());
  EXPECT_EQ(TextOf("Row2/TextName"), "-") << "an empty row";
}

TEST_F(ResultSceneTest, LeavesTheRoomAfterThirtySecondsAndARetryWithoutAnAdvertisementStays) {
  ASSERT_NO_FATAL_FAILURE(ShowResultInARoom(HouseAdTiming{.loadSeconds = 1000}));
  EXPECT_EQ(SceneResult::I()->entries().size(), 1u);
  EXPECT_EQ(SceneResult::I()->entries()[0].name, "けっか");

  Frames(29 * 60);
  EXPECT_TRUE(OnlineManager::I()->Pun().InRoom()) << "still in the room before 30 seconds";
  Frames(61);
  EXPECT_TRUE(RunUntil([] { return !OnlineManager::I()->Pun().Client().IsConnectedToMaster(); }))
      << "the room is left after 30 seconds";

  SceneResult::I()->OnRetry();
  Frames(5);
  EXPECT_FALSE(SceneResult::I()->loadNextScene()) << "no advertisement ready: the player stays";
  EXPECT_EQ(world->ActiveSceneName(), SceneResult::kSceneName);
}

TEST_F(ResultSceneTest, ClosingChatGoesOutAtMostEveryHalfSecondAndShowsOnlyKnownPhrases) {
  ASSERT_NO_FATAL_FAILURE(ShowResultInARoom({}));
  SceneResult& result = *SceneResult::I();
  std::set<std::string> seen;
  auto look = [&] {
    for (const auto& [phrase, scale] : Bubbles()) {
      seen.insert(phrase);
      EXPECT_EQ(scale, 1.5f) << "the local player's own bubble is the larger one";
    }
  };
  result.OnChat(0);
  for (int i = 0; i < 18; ++i, look()) Frame();
  result.OnChat(1);  // 0.3 seconds after the first: dropped
  for (int i = 0; i < 18; ++i, look()) Frame();
  result.OnChat(2);  // 0.6 seconds after the first: sent
  // The room echoes the phrases in the order they went out.
  EXPECT_TRUE(RunUntil([&] {
    look();
    return seen.count(SceneResult::chatListJp[3]) > 0;
  }));
  EXPECT_EQ(seen, (std::set<std::string>{SceneResult::chatListJp[1], SceneResult::chatListJp[3]}));

  // The rows stack tightly: a bubble stands on its sender's row, clear of what lies above it (for
  // the first row, the own place).
  Frames(30);
  auto rectOf = [](engine::Object& o) { return o.GetComponent<engine::UiImage>()->WorldRect(); };
  engine::RectF row = rectOf(*Part("Row0")), above = rectOf(*Part("PlaceBadge"));
  for (engine::Object* o : world->Find("Canvas")->Children()) {
    if (!o->GetComponent<ChatBubble>()) continue;
    engine::RectF card = rectOf(*o->Find("Card"));
    EXPECT_TRUE(card.y < row.y + row.h && card.y + card.h > row.y) << "the bubble is off its row";
    EXPECT_LT(card.y + card.h, above.y) << "the bubble covers what lies above its row";
  }

  std::size_t before = Bubbles().size();
  int me = OnlineManager::I()->Pun().LocalPlayer().actorNumber;
  for (auto [actor, chatID] : {std::pair{me, 5}, {me, 0}, {me + 7, 1}}) {
    result.ShowChat(actor, chatID);
    EXPECT_EQ(Bubbles().size(), before) << "actor " << actor << ", chat id " << chatID << " shows nothing";
  }
}

}  // namespace
}  // namespace quibbo
