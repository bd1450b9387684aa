/*
 * Drives the static AdsManager over a HouseAdProvider whose clock is advanced by hand, checking
 * when an ad is ready, what its close callback receives and what is logged. AdsManager owns the
 * provider, while the fixture keeps a raw pointer to tick it, skip a show and read its state.
 * Outcomes come back through the callback from Record and through a log sink that collects debug
 * lines. The provider and the sink are process-wide, so they are set before a test and replaced
 * after it. Init has to come before time passes, or nothing loads.
 */
#include "game/ads/ads_manager.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/log.h"
#include "engine/world.h"
#include "game/ads/house_ad_provider.h"

namespace quibbo {
namespace {

constexpr float kFrame = 1.0f / 60;

// A fresh house provider behind AdsManager, advanced frame by frame.
class AdsManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto provider = std::make_unique<HouseAdProvider>(HouseAdTiming{
        .loadSeconds = 1, .interstitialSeconds = 5, .rewardedSeconds = 10, .skippableAfterSeconds = 2});
    // The raw pointer must be taken before the move, which leaves the local unique_ptr empty.
    house = provider.get();
    AdsManager::SetProvider(std::move(provider));
    engine::SetLogSink([this](engine::LogLevel level, std::string_view line) {
      if (level == engine::LogLevel::Debug) debugLines.emplace_back(line);
    });
  }
  void TearDown() override {
    // The sink captured this fixture, so it has to go before the fixture does.
    engine::SetLogSink(nullptr);
    AdsManager::SetProvider(std::make_unique<HouseAdProvider>());
  }
  void Run(float seconds) {
    // Time moves in whole frames and may overshoot by about one. Tests therefore leave a margin,
    // such as 1.1 s for a load of 1 s.
    for (float t = 0; t < seconds; t += kFrame) house->Tick(kFrame);
  }
  void InitAndLoad() {
    AdsManager::Init();
    Run(1.1f);
    ASSERT_TRUE(AdsManager::IsReady(false));
    ASSERT_TRUE(AdsManager::IsReady(true));
  }
  AdsManager::OnClose Record() {
    return [this](bool finished) { closes.push_back(finished); };
  }

  HouseAdProvider* house = nullptr;
  std::vector<bool> closes;
  std::vector<std::string> debugLines;
};

TEST_F(AdsManagerTest, ReadyOnlyAfterInitAndLoading) {
  EXPECT_FALSE(AdsManager::IsReady(false));
  Run(2);
  EXPECT_FALSE(AdsManager::IsReady(false));  // not initialised: nothing loads
  AdsManager::Init();
  EXPECT_EQ(house->GameId(), AdsManager::gameId);
  EXPECT_FALSE(AdsManager::IsReady(false));
  Run(0.5f);
  EXPECT_FALSE(AdsManager::IsReady(true));
  Run(0.6f);
  EXPECT_TRUE(AdsManager::IsReady(false));
  EXPECT_TRUE(AdsManager::IsReady(true));
}

TEST_F(AdsManagerTest, NotReadyIsNeverShownAndFails) {
  AdsManager::Init();
  AdsManager::Show(false, Record());
  EXPECT_FALSE(house->Showing().has_value());
  // The failure is reported inside Show itself, as no time has been advanced.
  EXPECT_EQ(closes, std::vector<bool>{false});
  EXPECT_EQ(debugLines, std::vector<std::string>{"failed"});
}

TEST_F(AdsManagerTest, SkippedInterstitialClosesWithFalse) {
  InitAndLoad();
  std::optional<HouseAdShow> started;
  house->onShowStarted = [&](const HouseAdShow& show) { started = show; };
  AdsManager::Show(false, Record());
  ASSERT_TRUE(started);
  EXPECT_EQ(started->placement, "video");
  EXPECT_FALSE(AdsManager::IsReady(false));  // one show at a time
  Run(1);
  EXPECT_FALSE(house->Skip());  // the close button is not there yet
  EXPECT_TRUE(house->Showing().has_value());
  Run(1.1f);
  EXPECT_TRUE(house->Showing()->CanSkip());
  // 1 s and 1.1 s have run of a 5 s show, which leaves 2.9 s.
  EXPECT_NEAR(house->Showing()->SecondsLeft(), 2.9f, 0.05f);
  EXPECT_TRUE(house->Skip());
  EXPECT_FALSE(house->Showing().has_value());
  EXPECT_EQ(closes, std::vector<bool>{false});
  EXPECT_EQ(debugLines, std::vector<std::string>{"skipped"});
}

TEST_F(AdsManagerTest, WatchedToTheEndClosesWithTrueForBothPlacements) {
  struct Case {
    bool reward;
    float length;
  } cases[] = {{false, 5}, {true, 10}};
  for (const Case& c : cases) {
    closes.clear();
    debugLines.clear();
    // Both cases use the same provider, so Init is called a second time here and must still leave
    // both placements loaded.
    InitAndLoad();
    AdsManager::Show(c.reward, Record());
    ASSERT_TRUE(house->Showing()) << c.reward;
    EXPECT_EQ(house->Showing()->rewarded, c.reward);
    // Stops at 4.9 s of 5, or 9.9 s of 10; the next 0.2 s crosses the end.
    Run(c.length - 0.1f);
    EXPECT_TRUE(closes.empty()) << c.reward;
    Run(0.2f);
    EXPECT_EQ(closes, std::vector<bool>{true}) << c.reward;
    EXPECT_EQ(debugLines, std::vector<std::string>{"finished"}) << c.reward;
    EXPECT_FALSE(AdsManager::IsReady(c.reward)) << "loads again after a show";
    Run(1.1f);
    EXPECT_TRUE(AdsManager::IsReady(c.reward));
  }
}

TEST_F(AdsManagerTest, RewardedClosedEarlyDoesNotCount) {
  InitAndLoad();
  AdsManager::Show(true, Record());
  Run(3);
  EXPECT_TRUE(house->Skip());
  EXPECT_EQ(closes, std::vector<bool>{false});
}

TEST_F(AdsManagerTest, CloseCallbackMayAskForTheNextShow) {
  InitAndLoad();
  bool nextReady = true;
  AdsManager::Show(false, [&](bool) {
    // By the time the callback runs the show is over and the next load has only begun. The single
    // false in closes comes from the nested Show, since this outer callback records nothing
    // itself.
    nextReady = AdsManager::IsReady(false);
    AdsManager::Show(false, Record());  // not loaded yet: fails without disturbing the closed show
  });
  Run(6);
  EXPECT_FALSE(nextReady);
  EXPECT_EQ(closes, std::vector<bool>{false});
  EXPECT_FALSE(house->Showing().has_value());
  EXPECT_NO_FATAL_FAILURE(AdsManager::Show(true, nullptr));  // no callback is fine
}

TEST_F(AdsManagerTest, TheFrameLoopRunsTheProviderInRealTimeEvenWhenPaused) {
  engine::World world;
  world.Time().SetTimeScale(0);
  AdsManager::Init();
  // 30 frames are 0.5 s, half the load time; 40 more make about 1.17 s. With a time scale of 0,
  // scaled time would not move at all.
  for (int i = 0; i < 30; ++i) world.Tick(1.0 / 60);
  EXPECT_FALSE(AdsManager::IsReady(false));
  for (int i = 0; i < 40; ++i) world.Tick(1.0 / 60);
  EXPECT_TRUE(AdsManager::IsReady(false));
  AdsManager::Show(false, Record());
  // 305 frames are about 5.08 s, five frames past the end of the show.
  for (int i = 0; i < 5 * 60 + 5; ++i) world.Tick(1.0 / 60);
  EXPECT_EQ(closes, std::vector<bool>{true});
}

}  // namespace
}  // namespace quibbo
