// The idle watch on a device in a real room: 1.2 times the time limit without
// input while watched takes the player out, once, with a message and 2 more
// "turns"; any input restarts the count; nothing counts while not watched.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "game/panels/message_panel.h"
#include "game/storage/kv_save_data.h"
#include "integration/play_scene_fixture.h"

namespace quibbo {
namespace {

class IdleWatchTest : public testing::PlaySceneTest {
 protected:
  void SetUp() override {
    PlaySceneTest::SetUp();
    engine::Input::SetCurrent(&input);
  }
  void TearDown() override {
    engine::Input::SetCurrent(nullptr);
    PlaySceneTest::TearDown();
  }

  // One frame of the game with its input: began touches stay down until lifted.
  void Frame() {
    for (auto& p : peers) p->pun.Dispatch();
    world.Tick(1.0 / 60.0);
    input.BeginFrame();
  }

  // Frames until the device is out of the room, at most `limit`; the count run.
  int FramesUntilOut(int limit) {
    for (int i = 1; i <= limit; ++i) {
      Frame();
      if (!DevicePun().InRoom()) return i;
    }
    return -1;
  }

  MessagePanel* Panel() {
    engine::Object* canvas = world.Find("Canvas");
    for (engine::Object* child : canvas ? canvas->Children() : std::vector<engine::Object*>{}) {
      if (auto* panel = child->GetComponent<MessagePanel>()) return panel;
    }
    return nullptr;
  }

  engine::Input input;
};

constexpr int kFramesPerSecond = 60;
constexpr int kLimitFrames = static_cast<int>(kFramesPerSecond * 60 * 1.2);  // 72 s of a 60 s turn

TEST_F(IdleWatchTest, NoInputForLongerThanTheTurnTakesThePlayerOut) {
  testing::MatchPeer& master = Synced(Creator());
  Device();
  ASSERT_TRUE(Pump([&] { return EveryoneSees(2); }, &world));
  int turnsBefore = KvSaveData::GetInt("turns", 0);
  NoPlaytoQuit::I()->SetWatch(true);
  int frames = FramesUntilOut(kLimitFrames + 60);
  EXPECT_GE(frames, kLimitFrames - 2);
  EXPECT_LE(frames, kLimitFrames + 2);
  EXPECT_FALSE(NoPlaytoQuit::I()->watch) << "it fires once";
  EXPECT_EQ(KvSaveData::GetInt("turns", 0), turnsBefore + 2);
  MessagePanel* panel = Panel();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->message->text, "一定時間、操作がなかったので切断されました。");
  EXPECT_TRUE(host->errorPanels.empty()) << "the game's own disconnect shows no network error";
  ASSERT_TRUE(Pump([&] { return master.Room().PlayerCount() == 1; }));
  panel->OnAction();
  Frame();
  Frame();
  EXPECT_EQ(titleLoads, 1) << "the message's button leads to the title";
}

TEST_F(IdleWatchTest, ATapJustBeforeTheLimitStartsTheCountAgain) {
  Synced(Creator());
  Device();
  NoPlaytoQuit::I()->SetWatch(true);
  for (int i = 0; i < kLimitFrames - kFramesPerSecond; ++i) Frame();  // 71 s
  input.FingerDown(1, {100, 100});
  Frame();
  input.FingerUp(1, {100, 100});
  EXPECT_EQ(FramesUntilOut(kLimitFrames - 5), -1) << "72 s after the start, 1 s after the tap: still in";
  int frames = FramesUntilOut(20);
  EXPECT_NE(frames, -1) << "72 s after the tap: out";
}

TEST_F(IdleWatchTest, NothingCountsWhileNotWatched) {
  Synced(Creator());
  Device();
  NoPlaytoQuit::I()->SetWatch(false);
  EXPECT_EQ(FramesUntilOut(kLimitFrames * 2), -1);
  EXPECT_EQ(NoPlaytoQuit::I()->noPlayTime, 0);
}

}  // namespace
}  // namespace quibbo
