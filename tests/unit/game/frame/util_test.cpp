// Shared utilities: language choice, delays, JPEG loading, log lines, transform setters.
#include "game/frame/util.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/file_util.h"
#include "engine/device.h"
#include "engine/jpeg_codec.h"
#include "engine/log.h"
#include "engine/world.h"
#include "game/frame/ex_math.h"
#include "support/temp_dir.h"

namespace quibbo {
namespace {

using quibbo::testing::TempDir;

// Collects log lines while it lives.
class LogCapture {
 public:
  // The sink is process-wide and its lambda holds this object's address, so the destructor must
  // clear it before the object goes. Each line arrives as a view and is copied into a string,
  // which keeps it readable after the log call returns.
  LogCapture() {
    engine::SetLogSink([this](engine::LogLevel level, std::string_view line) { lines.emplace_back(level, line); });
  }
  ~LogCapture() { engine::SetLogSink(nullptr); }
  std::vector<std::pair<engine::LogLevel, std::string>> lines;
};

TEST(Util, DesignConstants) {
  EXPECT_EQ(Util::wide05 * 2, Util::wide);
  EXPECT_EQ(Util::high05 * 2, Util::high);
  // The literal is the float nearest to 1/60, so the comparison can be exact.
  EXPECT_EQ(Util::_fps, 0.016666668f);
}

TEST(Util, JapaneseIsChosenEvenOnAnEnglishDevice) {
  // The device settings are shared by the whole process. The checks are EXPECT rather than ASSERT,
  // so a failure still reaches the line that restores the language.
  std::string previous = engine::Device().language;
  engine::Device().language = "en";
  EXPECT_TRUE(Util::IsJapanese());
  EXPECT_EQ(Util::JpEn("ねこ", "cat"), "ねこ");
  engine::Device().language = previous;
}

TEST(Util, NetworkFollowsTheDeviceReachability) {
  // The copy keeps whatever was there, including an unset value, and puts it back at the end.
  auto previous = engine::Device().reachable;
  engine::Device().reachable = false;
  EXPECT_FALSE(Util::Network());
  engine::Device().reachable = true;
  EXPECT_TRUE(Util::Network());
  engine::Device().reachable = previous;
}

class Idle : public engine::Behaviour {};

TEST(Util, DelayOnABehaviourRemovedFirstNeverRuns) {
  engine::World world;
  auto& removed = world.CreateObject("removed").AddComponent<Idle>();
  auto& kept = world.CreateObject("kept").AddComponent<Idle>();
  world.Tick(Util::_fps);
  int removedRuns = 0, keptRuns = 0;
  Util::Delay(removed, 0.2f, [&] { ++removedRuns; });
  Util::Delay(kept, 0.2f, [&] { ++keptRuns; });
  // Sixty ticks of 1/60 s cover one second, while the delay falls due at about frame 12. The
  // object destroyed at frame 6 therefore goes while its delay is pending, and the long tail would
  // show a kept callback that ran twice.
  for (int frame = 1; frame <= 60; ++frame) {
    world.Tick(Util::_fps);
    if (frame == 6) removed.GetObject().Destroy();  // 0.1 s in
  }
  EXPECT_EQ(removedRuns, 0);
  EXPECT_EQ(keptRuns, 1);
}

TEST(Util, ReadJpgMissingGarbageAndReal) {
  TempDir dir;
  engine::Image picture(8, 6, {250, 120, 10, 255});
  ASSERT_TRUE(base::WriteFileAtomic(dir.File("real.jpg"), engine::EncodeJpeg(picture, 90).Value()).Ok());
  ASSERT_TRUE(base::WriteFileAtomic(dir.File("garbage.jpg"), "\xFF\xD8 not really a jpeg").Ok());

  struct Case {
    const char* file;
    bool decodes;
    // A missing file gives no image and no log line, while a file that is present but cannot be
    // decoded logs one error.
    std::size_t errorLines;
  } cases[] = {{"missing.jpg", false, 0}, {"garbage.jpg", false, 1}, {"real.jpg", true, 0}};
  for (const Case& c : cases) {
    // Made anew for each case, so the line counts do not add up across files.
    LogCapture log;
    auto image = Util::ReadJpg(dir.File(c.file));
    EXPECT_EQ(image.has_value(), c.decodes) << c.file;
    ASSERT_EQ(log.lines.size(), c.errorLines) << c.file;
    if (c.errorLines) {
      EXPECT_EQ(log.lines[0].first, engine::LogLevel::Error) << c.file;
      // Searching backwards from position 0 can only match at the start, which makes this a prefix
      // test.
      EXPECT_EQ(log.lines[0].second.rfind("ERROR! ", 0), 0u) << log.lines[0].second;
    }
    if (image) {
      EXPECT_EQ(image->Width(), 8);
      EXPECT_EQ(image->Height(), 6);
      // JPEG is lossy, so the red value may differ from 250 by up to 8.
      EXPECT_NEAR(image->Get(4, 3).r, 250, 8);
    }
  }
}

TEST(Util, ErrorAndBreakWriteOnlyWhenTheConditionHolds) {
  LogCapture log;
  Util::Error(false, "quiet");
  Util::Break(false, "quiet");
  Util::Error(true, "lost");
  Util::Break(true, "odd");
  // This must stop the test on a mismatch, because the next lines index into the list.
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_EQ(log.lines[0], std::pair(engine::LogLevel::Error, std::string("ERROR! lost")));
  EXPECT_EQ(log.lines[1], std::pair(engine::LogLevel::Warning, std::string("BREAK! odd")));
}

TEST(Util, TransformSettersChangeOneComponent) {
  engine::World world;
  engine::Object& parent = world.CreateObject("parent");
  parent.SetLocalPosition({100, 200, 0});
  engine::Object& o = parent.CreateChild("o");
  o.SetLocalPosition({1, 2, 3});
  o.SetLocalScale({2, 3, 4});

  // The parent sits at x 100, so world 150 becomes local 50. Each later step builds on the values
  // left by the one before.
  Util::SetPX(o, 150);  // world x
  EXPECT_EQ(o.LocalPosition(), (engine::Vec3{50, 2, 3}));
  // World 250 less the parent's 200 gives local 50.
  Util::SetPY(o, 250);
  EXPECT_EQ(o.LocalPosition(), (engine::Vec3{50, 50, 3}));
  EXPECT_FLOAT_EQ(Util::PY(o), 250);
  // This setter takes the local value, so 7 is stored without subtracting the parent's 200.
  Util::SetLPY(o, 7);
  EXPECT_EQ(o.LocalPosition(), (engine::Vec3{50, 7, 3}));
  Util::SetSY(o, 5);
  EXPECT_EQ(o.LocalScale(), (engine::Vec3{2, 5, 4}));
  EXPECT_FLOAT_EQ(Util::SX(o), 2);
  // Sets x and y together and leaves z at 4, unlike SetS below, which sets all three.
  Util::SetS2(o, 6, 7);
  EXPECT_EQ(o.LocalScale(), (engine::Vec3{6, 7, 4}));
  Util::SetS(o, 0.5f);
  EXPECT_EQ(o.LocalScale(), (engine::Vec3{0.5f, 0.5f, 0.5f}));
}

TEST(ExMath, ClampsAndSquares) {
  struct Case {
    int a, min, max, clamped, clampedMin;
  } cases[] = {{-5, 0, 10, 0, 0}, {5, 0, 10, 5, 5}, {15, 0, 10, 10, 15}, {0, 0, 0, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(ExMath::Clamp(c.a, c.min, c.max), c.clamped) << c.a << " in " << c.min << ".." << c.max;
    EXPECT_EQ(ExMath::ClampMin(c.a, c.min), c.clampedMin) << c.a << " min " << c.min;
  }
  EXPECT_FLOAT_EQ(ExMath::Clamp(0.75f, 0.0f, 0.5f), 0.5f);
  EXPECT_EQ(ExMath::Sqr(-3), 9);
  EXPECT_FLOAT_EQ(ExMath::Sqr(1.5f), 2.25f);
}

}  // namespace
}  // namespace quibbo
