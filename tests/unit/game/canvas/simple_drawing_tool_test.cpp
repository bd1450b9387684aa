/*
 * Drives the drawing tool through whole strokes, StartDraw, MoveDraw and EndDraw, and inspects the
 * pixels of its buffer along with its stamp, command and undo counters. The last argument of
 * StartDraw and MoveDraw marks a replay, which skips the checks meant for a live finger. Screen
 * positions have y going up while image rows go down, so most checks convert between the two. Flat
 * white paper and red ink let the helpers find strokes by the green channel alone.
 */
#include "game/canvas/simple_drawing_tool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/canvas/pen_palette.h"

namespace quibbo {
namespace {

using engine::Vec2;

// A 200 x 200 canvas shown 1:1 at the screen's origin on flat white paper, so
// that any ink is easy to find.
SimpleDrawingTool::Settings FlatPaper() {
  SimpleDrawingTool::Settings s;
  // One white pixel serves as paper for the whole canvas, without any grain that Inked could take
  // for ink.
  s.paperTex = std::make_shared<engine::Image>(1, 1, engine::Color32{255, 255, 255, 255});
  return s;
}

struct Canvas {
  SimpleDrawingTool tool{200, 200, ScreenRect{{0, 0}, {200, 200}}, FlatPaper()};
  Canvas() {
    tool.SetColor(colorList[1], false);
    tool.SetBrushSize(16);
  }
  // A dot at screen position p: a tap, as the drawer's controller makes one.
  void Dot(Vec2 p) {
    // The end is one pixel from the start, too near to earn a second stamp. A failed ASSERT leaves
    // only this helper, and the calling test carries on.
    ASSERT_TRUE(tool.StartDraw(p, false));
    ASSERT_TRUE(tool.EndDraw(p + Vec2{1, 0}));
  }
};

bool Inked(const engine::Image& image, int x, int y) {
  // Full red has green 0 and paper has 255, so soft edges count as ink once green falls below 200.
  // White ink is not seen by this test.
  engine::Color32 c = image.Get(x, y);
  return c.g < 200;  // white paper, red ink
}

// Screen position (y up) to image pixel (row 0 at the top) for the 1:1 canvas.
bool InkedAtScreen(const engine::Image& image, Vec2 p) {
  // Screen height 100 becomes row 200 - 1 - 100 = 99, the row that the tests below look at.
  return Inked(image, static_cast<int>(p.x), image.Height() - 1 - static_cast<int>(p.y));
}

// Centres of the runs of ink along one image row.
std::vector<float> InkRunCentres(const engine::Image& image, int row) {
  std::vector<float> centres;
  int start = -1;
  // The loop runs one step past the last column so that a run touching the right edge is closed
  // too; the width check comes first and keeps Get inside the image.
  for (int x = 0; x <= image.Width(); ++x) {
    bool ink = x < image.Width() && Inked(image, x, row);
    if (ink && start < 0) start = x;
    if (!ink && start >= 0) {
      // x is already the first column after the run: ink in columns 92 to 107 gives (92 + 108) / 2
      // = 100.
      centres.push_back((start + x) * 0.5f);
      start = -1;
    }
  }
  return centres;
}

bool SamePixels(const engine::Image& a, const engine::Image& b) {
  // The sizes are compared first, so the byte comparison, four per pixel, cannot run past the end
  // of b.
  return a.Width() == b.Width() && a.Height() == b.Height() &&
         std::equal(a.Data(), a.Data() + 4 * a.Width() * a.Height(), b.Data());
}

TEST(SimpleDrawingTool, TapDrawsOneStampCentredOnTheStart) {
  Canvas c;
  c.Dot({100, 100});
  const engine::Image& image = c.tool.GetCurrentBuffer();
  EXPECT_EQ(c.tool.StampCount(), 1u);
  EXPECT_EQ(image.Get(100, 99), (engine::Color32{255, 0, 0, 255})) << "full colour at the centre";
  std::vector<float> runs = InkRunCentres(image, 99);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_NEAR(runs[0], 100.0f, 1.0f);
  EXPECT_FALSE(InkedAtScreen(image, {110, 100})) << "a 16-unit stamp reaches 8 units";
  EXPECT_EQ(c.tool.CommandCount(), 1u);
}

TEST(SimpleDrawingTool, FingerMovesOfFivePixelsOrLessAreIgnored) {
  struct Case {
    Vec2 to;
    bool accepted;
  };
  // The step (3, 4) is exactly 5 long and is refused, as is (5, 0), while 5.01 passes in either
  // direction: the distance must be strictly greater than 5.
  for (Case k :
       {Case{{103, 104}, false}, Case{{105, 100}, false}, Case{{105.01f, 100}, true}, Case{{100, 94.99f}, true}}) {
    Canvas c;
    ASSERT_TRUE(c.tool.StartDraw({100, 100}, false));
    // The version changes when the canvas is drawn on, so comparing it shows whether a refused
    // move left any mark.
    std::uint64_t before = c.tool.GetCurrentBuffer().Version();
    EXPECT_EQ(c.tool.MoveDraw(k.to, false), k.accepted) << k.to.x << "," << k.to.y;
    EXPECT_EQ(c.tool.GetCurrentBuffer().Version() != before, k.accepted) << "canvas untouched when refused";
    EXPECT_TRUE(c.tool.MoveDraw(k.to, true)) << "a replay has no threshold";
  }
}

TEST(SimpleDrawingTool, SegmentOfThreeAndAHalfSpacingsGetsFourStampsAndLeavesItsEnd) {
  SimpleDrawingTool::Settings settings = FlatPaper();
  settings._distanceThresholdRate = 5;  // spacing 20 with a 4-unit brush: separate dots
  SimpleDrawingTool tool(200, 200, ScreenRect{{0, 0}, {200, 200}}, settings);
  tool.SetColor(colorList[1], false);
  tool.SetBrushSize(4);
  ASSERT_FLOAT_EQ(tool.DistanceThresholdPen(), 20);
  ASSERT_TRUE(tool.StartDraw({20, 100}, true));
  ASSERT_TRUE(tool.MoveDraw({90, 100}, true));  // 70 = 3.5 spacings
  // 3.5 spacings are rounded up to four equal steps of 70 / 4 = 17.5, so the stamps sit at 20,
  // 37.5, 55 and 72.5. None is closer than asked for by much, and the end at 90 stays bare.
  std::vector<float> runs = InkRunCentres(tool.GetCurrentBuffer(), 99);
  ASSERT_EQ(runs.size(), 4u);
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(runs[k], 20 + 70 * k / 4.0f, 1.0f) << "stamp " << k;
  EXPECT_EQ(tool.StampCount(), 4u);
}

TEST(SimpleDrawingTool, PenSizesSetTheSpacing) {
  Canvas c;
  for (auto [pen, spacing] : {std::pair{0, 8.8f}, std::pair{1, 12.65f}, std::pair{2, 16.5f}}) {
    // The spacing follows the latest brush size, so it has to be read after this call.
    c.tool.SetBrushSize(GetPenWidth(pen));
    EXPECT_NEAR(c.tool.DistanceThresholdPen(), spacing, 1e-4) << "pen " << pen;
  }
}

TEST(SimpleDrawingTool, ElevenStrokesThenElevenUndosKeepTheFirstStroke) {
  Canvas c;
  c.Dot({15, 100});
  engine::Image afterFirst = c.tool.GetCurrentBuffer();
  // Dots 16 wide and 17 apart, from 15 to 185, neither overlap nor leave the canvas.
  for (int i = 1; i < 11; ++i) c.Dot({15.0f + 17 * i, 100});
  // Ten steps back are kept. The eleventh stroke pushes out the blank canvas, so undoing ends at
  // the picture holding the first dot, and a further Undo returns false and changes nothing.
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(c.tool.Undo()) << "undo " << i;
  EXPECT_FALSE(c.tool.Undo()) << "the eleventh undo";
  EXPECT_TRUE(SamePixels(c.tool.GetCurrentBuffer(), afterFirst));
  EXPECT_TRUE(InkedAtScreen(c.tool.GetCurrentBuffer(), {15, 100}));
  EXPECT_EQ(c.tool.UndoRTIndex(), -1);
}

TEST(SimpleDrawingTool, UndoRestoresEachEarlierPicture) {
  Canvas c;
  // Entry 0 is the blank canvas and entry i the picture after i strokes, so undoing stroke i + 1
  // must bring back entry i.
  std::vector<engine::Image> pictures{c.tool.GetCurrentBuffer()};
  for (int i = 0; i < 4; ++i) {
    c.Dot({30.0f + 30 * i, 60.0f + 20 * i});
    pictures.push_back(c.tool.GetCurrentBuffer());
  }
  for (int i = 3; i >= 0; --i) {
    ASSERT_TRUE(c.tool.Undo());
    EXPECT_TRUE(SamePixels(c.tool.GetCurrentBuffer(), pictures[i])) << "after undoing stroke " << i + 1;
  }
  EXPECT_FALSE(c.tool.Undo());
}

TEST(SimpleDrawingTool, ClearCannotBeUndoneButTheNextStrokeCan) {
  Canvas c;
  c.Dot({50, 50});
  c.tool.Clear();
  engine::Image cleared = c.tool.GetCurrentBuffer();
  EXPECT_FALSE(InkedAtScreen(cleared, {50, 50}));
  // Clear also drops the undo history, so the dot drawn before it cannot return. The next stroke
  // starts a new history with the cleared picture at its base.
  EXPECT_FALSE(c.tool.Undo());
  EXPECT_TRUE(SamePixels(c.tool.GetCurrentBuffer(), cleared));
  c.Dot({120, 120});
  EXPECT_TRUE(c.tool.Undo());
  EXPECT_TRUE(SamePixels(c.tool.GetCurrentBuffer(), cleared));
}

TEST(SimpleDrawingTool, StartOutsideTheCanvasNeedsTrace) {
  Canvas c;
  EXPECT_FALSE(c.tool.StartDraw({-10, 100}, false));
  EXPECT_FALSE(c.tool.isDrawing());
  // A refused start opens no stroke, so the later calls fail as well, even at points inside the
  // canvas, and no command is counted.
  EXPECT_FALSE(c.tool.MoveDraw({100, 100}, false));
  EXPECT_FALSE(c.tool.EndDraw({100, 100}));
  EXPECT_EQ(c.tool.CommandCount(), 0u);

  // A replay may start and run outside: the stamps are clipped at the edge.
  EXPECT_TRUE(c.tool.StartDraw({-10, 100}, true));
  EXPECT_TRUE(c.tool.MoveDraw({60, 100}, true));
  EXPECT_TRUE(c.tool.MoveDraw({60, 400}, true));
  EXPECT_TRUE(c.tool.EndDraw({61, 400}));
  EXPECT_TRUE(InkedAtScreen(c.tool.GetCurrentBuffer(), {0, 100}));
  EXPECT_TRUE(InkedAtScreen(c.tool.GetCurrentBuffer(), {60, 199}));
  // Start, two moves and end make up a single command, however many segments they hold.
  EXPECT_EQ(c.tool.CommandCount(), 1u);
}

TEST(SimpleDrawingTool, ConversionsClampAndInvert) {
  // 300 x 200 canvas units shown at 1.5 pixels per unit, 50 px right and 80 px up.
  SimpleDrawingTool tool(300, 200, ScreenRect{{50, 80}, {500, 380}}, FlatPaper());
  struct Case {
    Vec2 screen;
    Vec2 rate;
  };
  // The rate is the offset from the bottom left corner divided by the size, held within 0 to 1:
  // for (140, 350) that is 90 / 450 = 0.2 and 270 / 300 = 0.9. (49, 400) lies left of and above
  // the canvas, which gives (0, 1).
  for (Case k :
       {Case{{50, 80}, {0, 0}}, Case{{500, 380}, {1, 1}}, Case{{275, 230}, {0.5f, 0.5f}}, Case{{0, 0}, {0, 0}},
        Case{{49, 400}, {0, 1}}, Case{{900, 79}, {1, 0}}, Case{{140, 350}, {0.2f, 0.9f}}}) {
    Vec2 rate;
    tool.ConvertScreenPtoCanvasRate(k.screen, rate);
    EXPECT_NEAR(rate.x, k.rate.x, 1e-5) << k.screen.x << "," << k.screen.y;
    EXPECT_NEAR(rate.y, k.rate.y, 1e-5) << k.screen.x << "," << k.screen.y;
  }
  // The way back is exact only for rates from 0 to 1, as anything outside is clamped.
  for (Vec2 rate : {Vec2{0, 0}, Vec2{1, 1}, Vec2{0.25f, 0.75f}, Vec2{0.9f, 0.1f}}) {
    Vec2 screen, back;
    tool.ConvertCanvasRatetoScreenP(rate, screen);
    tool.ConvertScreenPtoCanvasRate(screen, back);
    EXPECT_NEAR(back.x, rate.x, 1e-5) << rate.x << "," << rate.y;
    EXPECT_NEAR(back.y, rate.y, 1e-5) << rate.x << "," << rate.y;
  }
  Vec2 corner;
  tool.ConvertCanvasRatetoScreenP({1, 1}, corner);
  EXPECT_EQ(corner, (Vec2{500, 380}));
}

TEST(SimpleDrawingTool, ScaledCanvasStampsWhereTheFingerIs) {
  // 100 canvas units shown as 200 pixels: a finger at screen (150, 50) is at canvas pixel (75, 75 from the top).
  SimpleDrawingTool tool(100, 100, ScreenRect{{0, 0}, {200, 200}}, FlatPaper());
  tool.SetColor(colorList[1], false);
  tool.SetBrushSize(6);
  ASSERT_TRUE(tool.StartDraw({150, 50}, false));
  ASSERT_TRUE(tool.EndDraw({151, 50}));
  EXPECT_EQ(tool.GetCurrentBuffer().Width(), 100);
  // Screen 150 of 200 is column 75 of 100. Height 50 is 25 units up, which is 75 rows from the
  // top.
  EXPECT_TRUE(Inked(tool.GetCurrentBuffer(), 75, 75));
  EXPECT_FALSE(Inked(tool.GetCurrentBuffer(), 25, 25));
}

TEST(SimpleDrawingTool, WhiteUsesTheSecondBrushAndPaintsOverInk) {
  Canvas c;
  c.Dot({100, 100});
  c.tool.SetColor(GetColor(kWhiteColorId), IsWhite(kWhiteColorId));
  c.Dot({100, 100});
  // White has to cover the red completely at the centre; any blending would leave a tint.
  EXPECT_EQ(c.tool.GetCurrentBuffer().Get(100, 99), (engine::Color32{255, 255, 255, 255}));
  c.tool.SetColor(GetColor(2), IsWhite(2));
  EXPECT_NE(c.tool.Config().Brush, nullptr);
}

TEST(SimpleDrawingTool, DirtyRectCoversOnlyTheStamps) {
  Canvas c;
  // Taking the rectangle also resets it, so a second call without drawing in between is empty. x1
  // is one past the last column, hence 200 for a canvas 200 wide.
  EXPECT_EQ(c.tool.TakeDirtyRect().x1, 200) << "everything is new at first";
  EXPECT_TRUE(c.tool.TakeDirtyRect().Empty());
  c.Dot({100, 100});
  PixelRect r = c.tool.TakeDirtyRect();
  // The 16-unit stamp spans about 92 to 108, which leaves two pixels of slack on each side.
  EXPECT_GE(r.x0, 90);
  EXPECT_LE(r.x1, 110);
  EXPECT_GE(r.y0, 90);
  EXPECT_LE(r.y1, 110);
  EXPECT_TRUE(c.tool.TakeDirtyRect().Empty());
}

// A thick straight stroke reads as one marker line: its edge is the same
// along its length (stamps do not bead it), at every pen.
TEST(SimpleDrawingTool, ThickStrokesHaveStraightEdges) {
  for (int pen = 0; pen < kPenCount; ++pen) {
    Canvas c;
    c.tool.SetBrushSize(GetPenWidth(pen));
    ASSERT_TRUE(c.tool.StartDraw({20, 100}, false));
    // Steps of 7 pixels pass the 5-pixel threshold of a live finger, so each move is accepted. The
    // last one is at 174, and the stroke then ends at 181.
    for (float x = 27; x <= 180; x += 7) ASSERT_TRUE(c.tool.MoveDraw({x, 100}, false));
    ASSERT_TRUE(c.tool.EndDraw({181, 100}));
    const engine::Image& image = c.tool.GetCurrentBuffer();
    // Along the middle of the stroke, each row near the edge has one shade.
    for (int row = 99 - static_cast<int>(GetPenWidth(pen) / 2) - 1; row <= 99; ++row) {
      // The spread between the lightest and darkest green in one row. Columns 40 to 159 keep clear
      // of the round ends, so only bumps between stamps could widen it.
      int lo = 255, hi = 0;
      for (int x = 40; x < 160; ++x) {
        lo = std::min<int>(lo, image.Get(x, row).g);
        hi = std::max<int>(hi, image.Get(x, row).g);
      }
      EXPECT_LE(hi - lo, 3) << "pen " << pen << " row " << row;
    }
  }
}

// The white pen shows on the paper by a faint darker rim; its middle stays white.
TEST(SimpleDrawingTool, WhiteLineShowsOnPaper) {
  Canvas c;
  c.tool.SetColor(GetColor(kWhiteColorId), IsWhite(kWhiteColorId));
  c.tool.SetBrushSize(GetPenWidth(2));
  ASSERT_TRUE(c.tool.StartDraw({20, 100}, false));
  ASSERT_TRUE(c.tool.MoveDraw({180, 100}, false));
  ASSERT_TRUE(c.tool.EndDraw({181, 100}));
  const engine::Image& image = c.tool.GetCurrentBuffer();
  EXPECT_EQ(image.Get(100, 99), (engine::Color32{255, 255, 255, 255}));
  // Scans column 100, halfway along the line, from above the stroke down to just before its middle
  // row, and keeps the darkest value, which belongs to the rim.
  int darkest = 255;
  for (int row = 80; row < 99; ++row) darkest = std::min<int>(darkest, image.Get(100, row).r);
  EXPECT_LT(darkest, 215) << "a rim the eye can find";
  EXPECT_GT(darkest, 150) << "but a faint one";
}

}  // namespace
}  // namespace quibbo
