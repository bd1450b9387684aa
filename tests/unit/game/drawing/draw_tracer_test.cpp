// The stroke replayer on a real canvas in a real World: live lines fetched in
// order from the drawer's properties in an offline room, recorded doodles
// sped up to their span, the catch-up budget at inspection speed, and the
// corrupt recordings that must not stall a replay.
#include "game/drawing/draw_tracer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/world.h"
#include "game/canvas/stroke_arrays.h"
#include "game/frame/game.h"
#include "game/match/online_manager.h"
#include "game/match/player_property.h"
#include "game/match/turn_log.h"
#include "support/recording_match_host.h"

namespace quibbo {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

DrawPointData Code(float sec, CodeX code) { return DrawPointData(sec, code); }

// A stroke line of `points` points (plus the repeated last one) from `sec` on, 0.1 s apart.
DrawLine Stroke(float sec, int points, int color = 1, int pen = 2) {
  DrawLine line = DrawLineData::Create(color, pen, {0.1f, 0.5f}, sec);
  for (int i = 1; i < points; ++i) DrawLineData::AddNewPoint(line, {0.1f + 0.02f * i, 0.5f}, sec + 0.1f * i);
  DrawLineData::AddLastPoint(line, {0.1f + 0.02f * points, 0.5f}, sec + 0.1f * points);
  return line;
}

std::size_t WordCount(const Drawing& d) {
  std::size_t n = 0;
  for (const DrawLine& line : d) n += line.size();
  return n;
}

class DrawTracerTest : public ::testing::Test {
 protected:
  DrawTracerTest() {
    auto& object = world.CreateObject("QuizCanvas");
    tracer = &object.AddComponent<DrawTracer>(tool);
    tracer->exportOnFinish = false;
  }
  ~DrawTracerTest() override {
    Game::mode = Game::Mode::None;
    TurnLog::Begin();
  }
  // Frames of the tracer alone (no play scene: the replay clock runs on frame time).
  int StepsUntilFinished(int limit) {
    for (int frame = 1; frame <= limit; ++frame) {
      tracer->Step(kFrame);
      if (tracer->finished()) return frame;
    }
    return -1;
  }

  testing::ScopedMatchHost host;
  engine::World world;
  SimpleDrawingTool tool{200, 200, ScreenRect{{0, 0}, {200, 200}}};
  DrawTracer* tracer = nullptr;
};

TEST_F(DrawTracerTest, RegistersAsTheScenesReplayerOnceShown) {
  auto& hidden = world.CreateObject("HiddenPanel");
  hidden.SetActive(false);
  hidden.AddComponent<DrawTracer>(tool);
  world.Tick(kFrame);
  EXPECT_EQ(DrawTracer::I(), tracer) << "a replayer in a hidden panel does not count";
  hidden.Destroy();
  EXPECT_FALSE(DrawTracer::IsFinished());
  EXPECT_FALSE(tracer->dpdListList()) << "no mode chosen yet";
  tracer->GetObject().Destroy();
  world.Tick(kFrame);
  EXPECT_EQ(DrawTracer::I(), nullptr);
  EXPECT_TRUE(DrawTracer::IsFinished()) << "no replayer: nothing to wait for";
}

TEST_F(DrawTracerTest, RecordedSpeedFitsTheSpan) {
  struct Case {
    float lastSec, span, offset, speed;
  } cases[] = {
      {30, 50, 5, 1.2f},    // short: 1.2 times faster than drawn
      {110, 50, 5, 2.0f},   // 110 / 55
      {400, 1, 2, 100.0f},  // would need 133
      {54, 50, 5, 1.2f},    // just inside the span
  };
  for (const Case& c : cases) {
    Drawing d{Stroke(1, 3), {Code(c.lastSec, CodeX::Terminate)}};
    tracer->SetDrawPointData(d, c.span, c.offset);
    EXPECT_NEAR(tracer->speed(), c.speed, 1e-4) << c.lastSec << " s in " << c.span << "+" << c.offset;
    EXPECT_FLOAT_EQ(tracer->startTime(), c.offset);
    EXPECT_FLOAT_EQ(tracer->time(), c.offset) << "starts offset seconds into the drawing";
    EXPECT_EQ(tracer->drawerID(), 0);
  }
}

// All words due at once: 20 a frame, the finish at the Terminate word or in
// the frame after the last line of a recording without one.
TEST_F(DrawTracerTest, InspectionSpeedCatchesUpTwentyWordsAFrame) {
  Drawing strokes{Stroke(1, 30), Stroke(5, 30), {Code(9, CodeX::Undo)}, Stroke(10, 20)};
  const std::size_t words = WordCount(strokes);  // 33 + 33 + 1 + 23 = 90
  ASSERT_EQ(words, 90u);

  tracer->SetDrawPointData(strokes, 1, 86400);
  EXPECT_EQ(StepsUntilFinished(100), 5 + 1) << "90 words in 5 frames, finished in the next";
  EXPECT_EQ(tool.CommandCount(), 2u) << "three strokes, one undone";
  EXPECT_EQ(tracer->linesShown(), 3) << "an undone stroke was seen all the same; the undo line is none";

  Drawing terminated = strokes;
  terminated.push_back({Code(12, CodeX::Terminate)});
  tracer->SetDrawPointData(terminated, 1, 86400);
  EXPECT_EQ(tracer->linesShown(), 0) << "a new drawing starts unseen";
  EXPECT_EQ(StepsUntilFinished(100), 5) << "the 91st word is in frame 5 and finishes it";
}

TEST_F(DrawTracerTest, OnTimeReplayCarriesOutOneWordAFrame) {
  // Recorded at 0.1 s a word, replayed at 1.2x from 0: about 7 words a second.
  Drawing d{Stroke(0, 10)};
  tracer->SetDrawPointData(d, 50, 0);
  int carried = 0;
  for (int frame = 0; frame < 30; ++frame) {
    int before = tracer->index() + tracer->dpdIndex() * 100;
    tracer->Step(kFrame);
    int step = tracer->index() + tracer->dpdIndex() * 100 - before;
    EXPECT_LE(step, 1) << "frame " << frame;
    carried += step;
  }
  EXPECT_GT(carried, 0);
}

// Corrupt recordings end their line instead of stalling the replay for the turn.
TEST_F(DrawTracerTest, CorruptWordsEndTheirLine) {
  struct Case {
    const char* name;
    Drawing drawing;
    std::size_t strokes;  // commands drawn when the replay is done
  };
  DrawLine unknownCode = Stroke(2, 4);
  unknownCode.insert(unknownCode.begin() + 3, Code(2.2f, static_cast<CodeX>(1010)));
  std::vector<Case> cases = {
      {"lone Init", {{DrawPointData(1, CodeX::Init)}, Stroke(2, 5), {Code(3, CodeX::Terminate)}}, 1},
      {"code 1010 mid-line", {unknownCode, Stroke(3, 5), {Code(4, CodeX::Terminate)}}, 2},
      {"code 1022 alone", {{Code(1, static_cast<CodeX>(1022))}, Stroke(2, 5), {Code(3, CodeX::Terminate)}}, 1},
  };
  for (Case& c : cases) {
    tracer->SetDrawPointData(c.drawing, 1, 86400);
    EXPECT_GT(StepsUntilFinished(20), 0) << c.name;
    EXPECT_EQ(tracer->dpdIndex(), static_cast<int>(c.drawing.size())) << c.name << ": every line replayed";
    EXPECT_EQ(tool.CommandCount(), c.strokes) << c.name;
    EXPECT_EQ(tracer->linesShown(), static_cast<int>(c.strokes)) << c.name << ": a lone Init shows nothing";
    EXPECT_FALSE(tool.isDrawing()) << c.name << ": no stroke left open";
  }
}

TEST_F(DrawTracerTest, ArrayWithoutACompleteLineFinishesAtOnce) {
  // Words with no closing code split into no line at all.
  const DrawLine open = Stroke(1, 4);
  std::vector<std::int32_t> words = EncodeLine(open);
  words.pop_back();  // drop the EndOL
  Drawing none = SplitFlatStrokes(words);
  ASSERT_TRUE(none.empty());
  tracer->SetDrawPointData(none, 50, 5);
  EXPECT_EQ(StepsUntilFinished(3), 1);

  tracer->SetDrawPointData(MissingStrokesDrawing(), 50, 5);
  EXPECT_EQ(StepsUntilFinished(3), 1) << "a doodle stored without strokes: one Terminate at 0";
}

// Live: the local player of an offline room plays the drawer and publishes
// lines out of order; the replay fetches strictly in order, one a frame.
TEST_F(DrawTracerTest, LiveReplayWaitsForAMissingLine) {
  Game::mode = Game::Mode::FreeDraw;
  OnlineManager& online = OnlineManager::Create(world);
  online.ConnectOffline();
  for (int i = 0; i < 3; ++i) world.Tick(kFrame);
  PunClient& pun = online.Pun();
  ASSERT_TRUE(pun.InRoom());
  const int actor = pun.LocalPlayer().actorNumber;
  const Drawing lines{Stroke(0, 4), {Code(0.5f, CodeX::Clear)}, Stroke(0.6f, 4), {Code(1, CodeX::Terminate)}};

  TurnLog::Begin();
  tracer->SetDrawerID(actor);
  PlayerProperty::SetLineData(pun, pun.LocalPlayer(), 0, EncodeLine(lines[0]));
  PlayerProperty::SetLineData(pun, pun.LocalPlayer(), 2, EncodeLine(lines[2]));
  for (int i = 0; i < 10; ++i) tracer->Step(kFrame);
  ASSERT_TRUE(tracer->dpdListList());
  EXPECT_EQ(tracer->dpdListList()->size(), 1u) << "line 2 waits for line 1";
  EXPECT_EQ(tracer->linesShown(), 1);

  PlayerProperty::SetLineData(pun, pun.LocalPlayer(), 1, EncodeLine(lines[1]));
  PlayerProperty::SetLineData(pun, pun.LocalPlayer(), 3, EncodeLine(lines[3]));
  tracer->Step(kFrame);
  EXPECT_EQ(tracer->dpdListList()->size(), 2u) << "one line a frame";
  for (int i = 0; i < 200 && !tracer->finished(); ++i) tracer->Step(kFrame);
  EXPECT_TRUE(tracer->finished()) << "the Terminate line ends the live replay";
  EXPECT_EQ(tracer->linesShown(), 2) << "the clear line draws no stroke";
  ASSERT_EQ(TurnLog::current.linesReceived.size(), 4u);
  for (std::size_t n = 0; n < 4; ++n) EXPECT_EQ(TurnLog::current.linesReceived[n], EncodeLine(lines[n])) << n;

  tracer->SetDrawerID(actor + 1);
  EXPECT_EQ(tracer->drawerID(), actor) << "a loaded drawing is kept";
}

}  // namespace
}  // namespace quibbo
