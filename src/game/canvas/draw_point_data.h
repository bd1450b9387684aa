// One recorded stroke word in memory: a time stamp and either a canvas point or
// a control code. The word format is shared by every peer and every stored
// doodle. Value type; any thread.
//
// Stroke word, one signed 32-bit integer (bit 0 least significant):
//
//   bits 31..20  time  12 bits unsigned  tenths of a second on the match clock, 0..4095
//   bits 19..10  x     10 bits unsigned  canvas x 0..999, or a CodeX 1002..1023
//   bits  9..0   y     10 bits unsigned  canvas y 0..999; in an Init word colour*16 + pen;
//                                        0 in every other control word
//
// A canvas rate r (0..1 from the bottom-left) is stored as trunc(r * 999) and read
// back as c / 999. Encoding keeps the low 12 bits of the 16-bit time (409.6 s -> 0,
// -0.1 s -> 4095). Decoding shifts logically, so a word with the top bit set (a
// negative int in a flat array) still gives a time of 2048 or more.
#pragma once

#include <cstdint>

#include "engine/vec.h"
#include "game/canvas/code_x.h"

namespace quibbo {

class DrawPointData {
 public:
  std::int16_t sec10 = 0;  // time stamp in tenths of a second
  std::int16_t x = 0;      // x coordinate or control code
  std::int16_t y = 0;      // y coordinate, Init's colour and pen ids, or 0

  DrawPointData() = default;
  DrawPointData(float sec, float px, float py);
  DrawPointData(float sec, CodeX code);
  explicit DrawPointData(std::int32_t data32);

  void Sec(float timeSec);
  float Sec() const;
  void X(float px);
  float X() const;
  void Y(float py);
  float Y() const;
  void P2(engine::Vec2 p);
  engine::Vec2 P2() const;
  void Code(CodeX code);
  CodeX Code() const;

  int PenID() const;
  int ColorID() const;
  void SetPenColorID(int penID, int colorID);

  std::int32_t GetData32() const;
  void SetData32(std::int32_t data32);

  bool operator==(const DrawPointData&) const = default;
};

}  // namespace quibbo
