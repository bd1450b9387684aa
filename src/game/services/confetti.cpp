/*
 * Throws a piece with a random velocity, spin, colour and size, then advances it by fixed steps.
 */
#include "game/services/confetti.h"

#include "game/drawing/pen_palette.h"

namespace quibbo {

void Confetti::Start(engine::Vec3 position, float layoutScaleX, const ConfettiDice& dice) {
  p = position;
  v = dice.InsideUnitCircle() * 22.0f + engine::Vec2{0, 11};
  q = engine::Quat::Euler(dice.InsideUnitSphere() * 10.0f);
  r = q;
  color = colorList[dice.Index(kPaletteSize)];
  scale = layoutScaleX * dice.F(0.5f, 1.5f);
}

bool Confetti::Step(const ConfettiDice& dice) {
  p = p + engine::Vec3{v.x, v.y, 0};
  r = r * q;
  v = v * 0.97f;
  v += dice.UV2() * (900.0f / 3000.0f);
  // With the 0.97 drag and no jitter, falling levels off near 0.14 / 0.03, about 4.7 units per
  // frame.
  v.y -= 0.14f;
  return !(p.y < 0);
}

}  // namespace quibbo
