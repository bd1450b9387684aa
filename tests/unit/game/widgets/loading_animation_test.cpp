/*
 * Checks in a real World that the loading symbol's z rotation drops by the component's angle on
 * every tick.
 */
#include "game/widgets/loading_animation.h"

#include <gtest/gtest.h>

#include "engine/world.h"

namespace quibbo {
namespace {

TEST(LoadingAnimation, TurnsClockwiseByItsAngleEveryFrame) {
  struct Case {
    float angle, startRotation;
    int frames;
    // Start minus angle times frames: 10 - 2.5 * 4 = 0.
    float expected;
  } cases[] = {{1, 0, 3, -3}, {2.5f, 10, 4, 0}, {-1, 0, 2, 2}};
  for (const Case& c : cases) {
    engine::World world;
    engine::Object& symbol = world.CreateObject("Symbol");
    symbol.SetLocalRotationZ(c.startRotation);
    symbol.AddComponent<LoadingAnimation>().angle = c.angle;
    for (int i = 0; i < c.frames; ++i) world.Tick(1.0 / 60);
    // Minus three comes back as it is, not wrapped to 357.
    EXPECT_FLOAT_EQ(symbol.LocalRotationZ(), c.expected) << "angle " << c.angle << " frames " << c.frames;
  }
}

}  // namespace
}  // namespace quibbo
