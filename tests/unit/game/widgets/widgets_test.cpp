#include <gtest/gtest.h>

#include <random>

#include "game/canvas/pen_palette.h"
#include "game/widgets/confetti.h"
#include "game/widgets/performance_optimizer.h"
#include "game/widgets/text_fit.h"
#include "game/widgets/ui_notice.h"
#include "game/widgets/ui_sprite_button.h"

namespace quibbo {
namespace {

// Frames a notice lives with frame time dt, and the first frame in which it starts folding.
struct NoticeLife {
  int frames = 0;
  int foldFrame = -1;
  UINotice::Pose pose;
};

NoticeLife RunNotice(float totalSec, float dt) {
  UINotice notice;
  notice.totalSec = totalSec;
  NoticeLife life;
  notice.Start(life.pose);
  float previous = notice.scaleY;
  while (life.frames < 10000 && notice.Update(dt, life.pose)) {
    ++life.frames;
    if (life.foldFrame < 0 && notice.scaleY < previous) life.foldFrame = life.frames;
    previous = notice.scaleY;
  }
  return life;
}

TEST(UINotice, LivesItsTimeAndFoldsInTheLastSecond) {
  struct Case {
    float totalSec;
    int frames;     // updates that keep it alive
    int foldFrame;  // first update that shrinks it
  };
  for (Case k : {Case{0, 39, 32}, Case{-1, 39, 32}, Case{2, 15, 8}, Case{0.5f, 3, 1}}) {
    NoticeLife life = RunNotice(k.totalSec, 0.125f);
    EXPECT_EQ(life.frames, k.frames) << "totalSec " << k.totalSec;
    EXPECT_EQ(life.foldFrame, k.foldFrame) << "totalSec " << k.totalSec;
  }
}

TEST(UINotice, DriftsFromTwentyRightToTwentyLeft) {
  NoticeLife life = RunNotice(2, 0.125f);
  EXPECT_NEAR(life.pose.x, -20, 1e-4);  // 16 moves of 40 / 2 * 0.125
  UINotice::Pose pose;
  UINotice notice;
  notice.Start(pose);
  EXPECT_FLOAT_EQ(pose.x, 20);
  EXPECT_FLOAT_EQ(pose.scaleY, 0.1f);
}

TEST(PerformanceOptimizer, SwitchesOffInTheTwentySecondFrameAtTenFps) {
  PerformanceOptimizer guard;
  int frame = 0;
  while (frame < 100 && guard.Update(0.1f)) ++frame;
  EXPECT_EQ(frame + 1, 22);
  EXPECT_FALSE(guard.Update(1.0f / 60)) << "stays off";

  PerformanceOptimizer steady;
  for (int i = 0; i < 1000; ++i) ASSERT_TRUE(steady.Update(i % 2 ? 1.0f / 60 : 0.0f)) << "frame " << i;
}

TEST(UISpriteButton, DarkensWhilePressed) {
  struct Case {
    engine::ColorF sprite, pressed;
  };
  for (Case k :
       {Case{{1, 1, 1, 1}, {1, 1, 1, 1}}, Case{{0.5f, 0.5f, 0.5f, 0.4f}, {0.0625f, 0.0625f, 0.0625f, 1}}}) {
    UITouch touch;
    UISpriteButton button;
    button.Awake(touch, k.sprite, {100, 40}, {0, 0});
    EXPECT_EQ(button.Tint(), k.sprite);
    FittedCamera camera;
    camera.screenWidth = 900;
    camera.screenHeight = 1400;
    touch.Update({engine::Touch{0, {450 + 57, 700}, {}, engine::TouchPhase::Stationary}}, camera);
    EXPECT_EQ(button.Tint(), k.pressed) << "58 half-width: 100 / 2 + 8 reaches x = 57";
    touch.Update({}, camera);
    EXPECT_EQ(button.Tint(), k.sprite);
  }
}

ConfettiDice SeededDice(std::mt19937& rng) {
  auto unit = [&rng] { return std::uniform_real_distribution<float>(-1, 1)(rng); };
  ConfettiDice d;
  d.F = [&rng](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  d.UV2 = [unit] { return engine::Normalized(engine::Vec2{unit(), unit()}); };
  d.InsideUnitCircle = [unit] { return engine::Vec2{unit(), unit()} * 0.7f; };
  d.InsideUnitSphere = [unit] { return engine::Vec3{unit(), unit(), unit()} * 0.5f; };
  d.Index = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  return d;
}

// A box 200 wide (184 usable) and 200 tall, sizes 20..60, at most 4 lines.
TEST(TextFit, TakesTheLargestSizeAtWhichTheTextsOwnAndWrappedLinesFit) {
  struct Case {
    const char* text;
    float size;
  };
  const Case cases[] = {
      {"ねこ", 60},                  // the largest size
      {"ねこねこねこねこ", 46},      // 8 ems: two lines at 46 beat one at 23
      {"ねこ\nいぬ", 60},            // two lines of its own, each short
      {"ね\nこ\nい\nぬ", 40},        // four lines of its own: the height bounds it
      {"ね\nこ\nい\nぬ\nか", 32},    // more lines of its own than allowed: one line each
      {"ねこねこねこねこ\nい", 46},  // the long line wraps in two: three lines in all
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextFit::FitSize(c.text, 200, 200, 60, 20, 4), c.size) << c.text;
  }
}

TEST(Confetti, PiecesRiseThenFallOutWithinBoundedFrames) {
  std::mt19937 rng(7);
  ConfettiDice dice = SeededDice(rng);
  for (int i = 0; i < 48; ++i) {
    Confetti piece;
    piece.Start({0, 10, 0}, 2, dice);
    EXPECT_GE(piece.scale, 1.0f);
    EXPECT_LE(piece.scale, 3.0f);
    EXPECT_NE(std::find(colorList.begin(), colorList.end(), piece.color), colorList.end());
    const bool thrownUp = piece.v.y > 1;
    float top = 0;
    int frames = 0;
    while (frames < 2000 && piece.Step(dice)) {
      top = std::max(top, piece.p.y);
      ++frames;
    }
    EXPECT_LT(frames, 2000) << "piece " << i << " never fell";
    EXPECT_LT(piece.p.y, 0);
    if (thrownUp) {
      EXPECT_GT(top, 10) << "piece " << i << " rises before it falls";
    }
  }
}

}  // namespace
}  // namespace quibbo
