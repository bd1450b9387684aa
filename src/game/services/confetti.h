// One confetti piece of a burst: thrown up with a random velocity, spinning,
// slowed by drag, jittered and pulled down by gravity in fixed per-frame
// steps (no physics), removed once it falls below the origin. Bursts are made
// by the layout "Prefab/UI/ImageConfetti"; this unit is a piece's motion.
// Main thread only.
#pragma once

#include <functional>

#include "engine/render/vector_math.h"

namespace quibbo {

// Where a piece's randomness comes from. `F` and `UV2` are the game's shared
// generator; the others are the engine's own random source.
struct ConfettiDice {
  std::function<float(float, float)> F;
  std::function<engine::Vec2()> UV2;
  std::function<engine::Vec2()> InsideUnitCircle;
  std::function<engine::Vec3()> InsideUnitSphere;
  std::function<int(int)> Index;  // 0 .. n - 1
};

class Confetti {
 public:
  engine::Vec3 p;       // position
  engine::Vec2 v;       // velocity per frame
  engine::Quat r;       // current rotation
  engine::Quat q;       // rotation step per frame
  engine::ColorF color;
  float scale = 1;

  // Starts at `position` with the layout's x scale.
  void Start(engine::Vec3 position, float layoutScaleX, const ConfettiDice& dice);
  // One frame (not scaled by frame time); false once the piece has fallen below 0.
  bool Step(const ConfettiDice& dice);
};

}  // namespace quibbo
