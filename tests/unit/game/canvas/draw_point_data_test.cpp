/*
 * Checks how one drawing record is packed into a 32-bit word and unpacked again. The float setters
 * scale and truncate into integer fields, GetData32 masks those fields into 12 bits of time, 10 of
 * x and 10 of y, and the constructor from a word reads them back as unsigned values. The x field
 * does double duty: rates end at 999, while values from 1002 up can carry a code, with y then free
 * for pen and colour. What survives a round trip therefore depends on each field fitting its
 * width.
 */
#include "game/canvas/draw_point_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace quibbo {
namespace {

// The word is time * 2^20 + x * 2^10 + y.
TEST(DrawPointData, WorkedExamplesEncodeAndDecode) {
  struct Case {
    const char* what;
    DrawPointData record;
    int time;
    int x;
    int y;
    std::int32_t word;
  };
  DrawPointData init(2.5f, CodeX::Init);
  init.SetPenColorID(1, 3);
  const Case cases[] = {
      {"Init 2.5 s colour 3 pen 1", init, 25, 1002, 49, 27240497},               // 26214400 + 1026048 + 49
      {"point (0.5, 0.25) 2.5 s", {2.5f, 0.5f, 0.25f}, 25, 499, 249, 26725625},  // 26214400 + 510976 + 249
      {"point (1.0, 0.0) 2.7 s", {2.7f, 1.0f, 0.0f}, 27, 999, 0, 29334528},      // 28311552 + 1022976
      {"EndOL 2.7 s", {2.7f, CodeX::EndOL}, 27, 1003, 0, 29338624},              // 28311552 + 1027072
      {"Undo 4.0 s", {4.0f, CodeX::Undo}, 40, 1004, 0, 42971136},                // 41943040 + 1028096
      {"Clear 5.0 s", {5.0f, CodeX::Clear}, 50, 1005, 0, 53457920},              // 52428800 + 1029120
      {"Terminate 60.0 s", {60.0f, CodeX::Terminate}, 600, 1023, 0, 630193152},  // 629145600 + 1047552
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.record.sec10, c.time) << c.what;
    EXPECT_EQ(c.record.x, c.x) << c.what;
    EXPECT_EQ(c.record.y, c.y) << c.what;
    EXPECT_EQ(c.record.GetData32(), c.word) << c.what;
    // Equality holds here because each field fits its bits; a time of 4096 tenths or a negative
    // one would come back changed.
    EXPECT_EQ(DrawPointData(c.word), c.record) << c.what;
  }
}

TEST(DrawPointData, FloatSettersTruncate) {
  struct Case {
    float value;
    int stored;
  };
  // A rate is multiplied by 999 and loses its fraction: 0.5 gives 499.5 and stores 499, 0.9 gives
  // 899.1 and stores 899. The highest rate, 1.0, stores 999 and so stays below the codes.
  const Case rates[] = {{0.0f, 0}, {0.5f, 499}, {0.25f, 249}, {0.9f, 899}, {1.0f, 999}, {0.0005f, 0}};
  for (const auto& c : rates) {
    DrawPointData p;
    p.P2({c.value, c.value});
    EXPECT_EQ(p.x, c.stored) << "rate " << c.value;
    EXPECT_EQ(p.y, c.stored) << "rate " << c.value;
  }
  // Times are stored in tenths, cut towards zero and not rounded down: -0.05 s is -0.5 tenths and
  // stores 0. 409.5 s is 4095, the largest time that 12 bits can hold.
  const Case times[] = {{2.79f, 27}, {2.5f, 25}, {0.09f, 0}, {409.5f, 4095}, {-0.1f, -1}, {-0.05f, 0}};
  for (const auto& c : times) {
    DrawPointData p;
    p.Sec(c.value);
    EXPECT_EQ(p.sec10, c.stored) << "time " << c.value;
  }
  DrawPointData p(0.0f, 0.5f, 1.0f);
  EXPECT_NEAR(p.X(), 0.4995f, 1e-6f);  // 499 / 999, a little under the rate written
  EXPECT_EQ(p.Y(), 1.0f);              // 999 / 999 exactly
  EXPECT_EQ(p.P2(), (engine::Vec2{p.X(), p.Y()}));
  p.Sec(2.79f);
  EXPECT_FLOAT_EQ(p.Sec(), 2.7f);
}

TEST(DrawPointData, UnrepresentableFloatsStoreZero) {
  // Converting NaN, an infinity or an out-of-range float to an integer is undefined in C++, so
  // such values have to be caught before the cast. 1e30 is finite but still far too large.
  for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                    -std::numeric_limits<float>::infinity(), 1e30f}) {
    DrawPointData p(bad, bad, bad);
    EXPECT_EQ(p, DrawPointData()) << bad;
  }
}

TEST(DrawPointData, TimeKeepsLow12BitsAndDecodesUnsigned) {
  struct Case {
    float sec;
    int field;  // the time field the word carries
  };
  const Case cases[] = {
      {409.6f, 0},                    // 4096 keeps only its low 12 bits
      {409.7f, 1},    {-0.1f, 4095},  // 16-bit 0xFFFF, low 12 bits
      {204.8f, 2048},                 // top bit of the word: a negative int in a flat array
      {300.0f, 3000},
  };
  for (const auto& c : cases) {
    std::int32_t word = DrawPointData(c.sec, CodeX::Undo).GetData32();
    DrawPointData back(word);
    EXPECT_EQ(back.sec10, c.field) << "time " << c.sec << " word " << word;
    // 204.8 s is 2048 tenths and sets bit 31, so a plain signed shift of the word would give
    // -2048. Decoding has to drop the sign to get 2048.
    EXPECT_GE(back.sec10, 0) << "time " << c.sec;
  }
  EXPECT_LT(DrawPointData(204.8f, 0.0f, 0.0f).GetData32(), 0);
  // A time just below zero wraps to the far end of the range: -1 keeps the bits 0xFFF, which read
  // back as 4095 tenths.
  EXPECT_FLOAT_EQ(DrawPointData(DrawPointData(-0.1f, CodeX::Clear).GetData32()).Sec(), 409.5f);
  DrawPointData all(-1);  // every bit set
  EXPECT_EQ(all.sec10, 4095);
  EXPECT_EQ(all.x, 1023);
  EXPECT_EQ(all.y, 1023);
}

TEST(DrawPointData, FieldsAreMaskedWhenEncoded) {
  DrawPointData p;
  p.sec10 = -1;
  p.x = -1;
  p.y = -1;
  // Without the masks, the sign bits of a negative y would run over x and time.
  EXPECT_EQ(p.GetData32(), -1);  // 0xFFF << 20 | 0x3FF << 10 | 0x3FF
  p.sec10 = 0;
  p.x = 1024 + 5;
  p.y = 2048 + 7;
  // Only the low ten bits count: 1029 leaves 5 and 2055 leaves 7, with nothing carried into the
  // neighbouring field.
  EXPECT_EQ(p.GetData32(), 5 * 1024 + 7);
}

TEST(DrawPointData, CodesAndPenColour) {
  struct Case {
    int x;
    CodeX code;
  };
  // Positions, negative values and 1000 and 1001 all give None, but 1010 comes back as a bare cast
  // value. Code that switches on the result must be ready for values other than the named ones.
  const Case cases[] = {{0, CodeX::None},         {999, CodeX::None},   {1000, CodeX::None},
                        {1001, CodeX::None},      {1002, CodeX::Init},  {1003, CodeX::EndOL},
                        {1004, CodeX::Undo},      {1005, CodeX::Clear}, {1010, static_cast<CodeX>(1010)},
                        {1023, CodeX::Terminate}, {-5, CodeX::None}};
  for (const auto& c : cases) {
    DrawPointData p;
    p.x = static_cast<std::int16_t>(c.x);
    EXPECT_EQ(p.Code(), c.code) << "x " << c.x;
  }
  DrawPointData init(0.0f, CodeX::Init);
  // The colour sits above four bits of pen id in y: 3 * 16 + 1 = 49.
  init.SetPenColorID(1, 3);
  EXPECT_EQ(init.y, 49);
  EXPECT_EQ(init.ColorID(), 3);
  EXPECT_EQ(init.PenID(), 1);
  init.SetPenColorID(17, 0);  // pen ids keep 4 bits
  EXPECT_EQ(init.y, 1);
  // The largest pair fills the ten bits of y exactly: 63 * 16 + 15 = 1023.
  init.SetPenColorID(15, 63);
  EXPECT_EQ(init.y, 1023);
  EXPECT_EQ(init.ColorID(), 63);
  EXPECT_EQ(init.PenID(), 15);
  init.y = -499;  // a signed y shifts arithmetically: -499 >> 4 = -32, -499 & 15 = 13
  EXPECT_EQ(init.ColorID(), -32);
  EXPECT_EQ(init.PenID(), 13);
}

}  // namespace
}  // namespace quibbo
