/*
 * Checks how strokes are packed into 32-bit words, split from one flat array into lines and joined
 * back. The small builders pack expected words by hand, independently of the encoder, and Encode
 * turns a Drawing into plain vectors that gtest can compare and Show can print. The tests move
 * from building a single line, through decoding and splitting, to a round trip in which a
 * flattened drawing must split into the same lines.
 */
#include "game/canvas/stroke_arrays.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace quibbo {
namespace {

using Words = std::vector<std::int32_t>;

// Time takes the bits from 20 up, x bits 10 to 19 and y bits 0 to 9, so x and y must stay within
// 0..1023 or they spill into the next field. Times of 2048 and more reach the sign bit and give
// negative words.
std::int32_t Word(int time, int x, int y) { return static_cast<std::int32_t>((time << 20) | (x << 10) | y); }

std::int32_t Point(int time, int x, int y) { return Word(time, x, y); }
// A control word puts its code where a point has its x, which is why the codes lie above 999, the
// x of a point at the right edge (1.0).
std::int32_t Code(int time, CodeX code) { return Word(time, static_cast<int>(code), 0); }

std::vector<Words> Encode(const Drawing& drawing) {
  std::vector<Words> lines;
  for (const auto& line : drawing) lines.push_back(EncodeLine(line));
  return lines;
}

std::string Show(const Words& words) {
  std::string text;
  for (auto w : words) text += std::to_string(w) + " ";
  return text;
}

TEST(StrokeArrays, BuildsTheWorkedTapLine) {
  DrawLine line = DrawLineData::Create(3, 1, {0.5f, 0.25f}, 2.5f);
  DrawLineData::AddLastPoint(line, {1.0f, 0.0f}, 2.7f);
  // The first word is 25<<20 | 1002<<10 | 49: 2.5 s as 25 tenths, the Init code, and 49 for colour
  // 3 with pen 1. The next is the point (0.5, 0.25) as 499 and 249, then (1.0, 0.0) at 27 tenths
  // as 999 and 0, then EndOL, 1003, at the same time.
  EXPECT_EQ(EncodeLine(line), (Words{27240497, 26725625, 29334528, 29338624}));

  DrawLine longer;
  DrawLineData::Init(longer, 12, 2, {0.1f, 0.1f}, 10.0f);
  DrawLineData::AddNewPoint(longer, {0.2f, 0.3f}, 10.1f);
  DrawLineData::AddLastPoint(longer, {0.4f, 0.5f}, 10.2f);
  ASSERT_EQ(longer.size(), 5u);
  EXPECT_EQ(longer[0].Code(), CodeX::Init);
  EXPECT_EQ(longer[0].ColorID(), 12);
  EXPECT_EQ(longer[0].PenID(), 2);
  EXPECT_EQ(longer[0].sec10, longer[1].sec10);
  EXPECT_EQ(longer[4].Code(), CodeX::EndOL);
  EXPECT_EQ(longer[4].sec10, longer[3].sec10);
  EXPECT_EQ(longer[4].y, 0);
}

TEST(StrokeArrays, DecodeLineIgnoresCodes) {
  // EndOL comes first and Init in the middle, so a decoder that acted on codes would stop early or
  // drop words. The last word has all 32 bits set and is -1 as a signed number, yet its time must
  // read back as 4095.
  Words words{Code(1, CodeX::EndOL), Point(1, 10, 20), Code(2, CodeX::Init), Word(4095, 1023, 1023)};
  DrawLine line = DecodeLine(words);
  ASSERT_EQ(line.size(), words.size());
  EXPECT_EQ(EncodeLine(line), words);
  EXPECT_EQ(line[3].sec10, 4095);
}

TEST(StrokeArrays, SplitsFlatArraysIntoLines) {
  const std::int32_t init = Word(25, 1002, 49);
  const std::int32_t p1 = Point(25, 499, 249);
  const std::int32_t p2 = Point(27, 999, 0);
  const std::int32_t end = Code(27, CodeX::EndOL);
  const std::int32_t late = Word(3000, 1002, 0);  // 300 s: negative words
  // A line ends at a control word other than Init, and that word stays in the line. Words after
  // the last closing one form no line.
  struct Case {
    const char* what;
    Words flat;
    std::vector<Words> lines;
  };
  const Case cases[] = {
      {"stroke then undo",
       {init, p1, p2, end, Code(40, CodeX::Undo)},
       {{init, p1, p2, end}, {Code(40, CodeX::Undo)}}},
      {"unclosed line dropped", {init, p1, p2}, {}},
      {"empty array", {}, {}},
      {"control lines",
       {Code(1, CodeX::Undo), Code(2, CodeX::Clear), Code(3, CodeX::Terminate)},
       {{Code(1, CodeX::Undo)}, {Code(2, CodeX::Clear)}, {Code(3, CodeX::Terminate)}}},
      {"unnamed control value closes", {p1, Word(5, 1010, 0), p2}, {{p1, Word(5, 1010, 0)}}},
      {"Init and x 1000/1001 do not close", {init, Point(1, 1000, 0), Point(1, 1001, 0)}, {}},
      {"high time stamps",
       {late, Point(3000, 1, 2), Point(3001, 3, 4), Word(3001, 1003, 0)},
       {{late, Point(3000, 1, 2), Point(3001, 3, 4), Word(3001, 1003, 0)}}},
  };
  for (const auto& c : cases) {
    Drawing drawing = SplitFlatStrokes(c.flat);
    EXPECT_EQ(Encode(drawing), c.lines) << c.what << ": " << Show(c.flat);
    for (const auto& line : drawing) {
      // Words from 204.8 s on are negative, so a signed right shift without a mask would give a
      // negative time here.
      for (const auto& point : line) EXPECT_GE(point.sec10, 0) << c.what;
    }
  }
}

TEST(StrokeArrays, MissingArrayIsOneTerminateLine) {
  Drawing drawing = MissingStrokesDrawing();
  EXPECT_EQ(Encode(drawing), (std::vector<Words>{{1023 << 10}}));
  EXPECT_EQ(drawing[0][0].Code(), CodeX::Terminate);
  EXPECT_EQ(drawing[0][0].sec10, 0);
}

Drawing Lines(int count) {
  Drawing drawing;
  for (int n = 0; n < count; ++n) {
    float t = 1.0f + static_cast<float>(n);
    // The remainders keep the colour within 0..12 and the pen within 0..2 for any count. Each
    // stroke comes to five words: Init, three points and EndOL.
    DrawLine line = DrawLineData::Create(n % 13, n % 3, {0.1f * static_cast<float>(n), 0.5f}, t);
    DrawLineData::AddNewPoint(line, {0.5f, 0.6f}, t + 0.1f);
    DrawLineData::AddLastPoint(line, {0.7f, 0.8f}, t + 0.2f);
    drawing.push_back(line);
  }
  // The closing Terminate is a line of its own with one word, so Lines(n) holds n + 1 lines.
  drawing.push_back({DrawPointData(static_cast<float>(count) + 2.0f, CodeX::Terminate)});
  return drawing;
}

TEST(StrokeArrays, FlattensOnlyDrawingsOfFiveLinesOrMore) {
  EXPECT_TRUE(FlattenDrawing({}).empty());
  EXPECT_TRUE(FlattenDrawing(Lines(3)).empty());  // 3 strokes + Terminate = 4 lines
  // Four strokes and Terminate make five lines, the smallest drawing that is flattened, with 4 * 5
  // + 1 = 21 words.
  Drawing five = Lines(4);
  Words flat = FlattenDrawing(five);
  Words expected;
  for (const auto& line : five) {
    Words words = EncodeLine(line);
    expected.insert(expected.end(), words.begin(), words.end());
  }
  EXPECT_EQ(flat, expected);
  EXPECT_EQ(flat.size(), 4u * 5 + 1);
  EXPECT_EQ(SplitFlatStrokes(flat), five);  // a stored doodle comes back line for line
}

}  // namespace
}  // namespace quibbo
