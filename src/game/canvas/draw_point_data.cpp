/*
 * Converts between float seconds and rates, three 16-bit fields and the packed 32-bit word.
 * Constructors and setters bring floats into the fields through one shared truncation. The
 * narrower widths of the word apply only in GetData32, so the fields can hold values that the
 * packed word cannot.
 */
#include "game/canvas/draw_point_data.h"

#include <cmath>

namespace quibbo {

namespace {

// Full scale lands on 999, below the first control code 1002, so a rate within 0..1 cannot be
// mistaken for one: 0.5 gives 499 and reads back as about 0.4995.
constexpr float kRateScale = 999.0f;

// Truncates toward zero and keeps the low 16 bits. Values a float-to-int
// conversion cannot represent (NaN, infinities, beyond 32 bits) give 0 instead
// of undefined behaviour.
std::int16_t TruncTo16(float value) {
  // Written as a negated less-than because NaN fails the comparison and so ends here too.
  if (!(std::fabs(value) < 2147483648.0f)) return 0;
  auto whole = static_cast<std::int32_t>(value);
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(whole)));
}

std::int16_t Wrap16(int value) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<unsigned>(value)));
}

}  // namespace

DrawPointData::DrawPointData(float sec, float px, float py)
    : sec10(TruncTo16(sec * 10.0f)), x(TruncTo16(px * kRateScale)), y(TruncTo16(py * kRateScale)) {}

DrawPointData::DrawPointData(float sec, CodeX code)
    : sec10(TruncTo16(sec * 10.0f)), x(static_cast<std::int16_t>(code)), y(0) {}

DrawPointData::DrawPointData(std::int32_t data32) { SetData32(data32); }

void DrawPointData::Sec(float timeSec) { sec10 = TruncTo16(timeSec * 10.0f); }
float DrawPointData::Sec() const { return static_cast<float>(sec10) * 0.1f; }
void DrawPointData::X(float px) { x = TruncTo16(px * kRateScale); }
float DrawPointData::X() const { return static_cast<float>(x) / kRateScale; }
void DrawPointData::Y(float py) { y = TruncTo16(py * kRateScale); }
float DrawPointData::Y() const { return static_cast<float>(y) / kRateScale; }

void DrawPointData::P2(engine::Vec2 p) {
  X(p.x);
  Y(p.y);
}

engine::Vec2 DrawPointData::P2() const { return {X(), Y()}; }

void DrawPointData::Code(CodeX code) { x = static_cast<std::int16_t>(code); }

CodeX DrawPointData::Code() const {
  return x <= static_cast<std::int16_t>(CodeX::None) ? CodeX::None : static_cast<CodeX>(x);
}

int DrawPointData::PenID() const { return y & 15; }
int DrawPointData::ColorID() const { return y >> 4; }  // arithmetic shift of the signed value
// Colour 6 with pen 2 gives 98, which splits back into 98 >> 4 = 6 and 98 & 15 = 2.
void DrawPointData::SetPenColorID(int penID, int colorID) { y = Wrap16(colorID * 16 + (penID & 15)); }

std::int32_t DrawPointData::GetData32() const {
  // The shift pushes the top 4 of the 16 time bits out of the word: 4100 tenths come back as 4.
  std::uint32_t word = static_cast<std::uint32_t>(static_cast<std::uint16_t>(sec10)) << 20;
  word |= static_cast<std::uint32_t>(x & 1023) << 10;
  word |= static_cast<std::uint32_t>(y & 1023);
  return static_cast<std::int32_t>(word);
}

void DrawPointData::SetData32(std::int32_t data32) {
  auto word = static_cast<std::uint32_t>(data32);
  sec10 = static_cast<std::int16_t>(word >> 20);
  x = static_cast<std::int16_t>((word >> 10) & 1023u);
  y = static_cast<std::int16_t>(word & 1023u);
}

}  // namespace quibbo
