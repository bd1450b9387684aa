// One confetti piece of a burst: thrown up with a random velocity, spinning,
// slowed by drag, jittered and pulled down by gravity in fixed per-frame
// steps (no physics), removed once it falls below the origin. Bursts are made
// by the layout "Prefab/UI/ImageConfetti" under "Canvas"; as a behaviour a
// piece moves its object (and tints its UiImage) and removes it. `p` is
// measured from the canvas's bottom edge, so "below 0" is off the screen.
// Main thread only.
#pragma once

#include <functional>

#include "engine/behaviour.h"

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

class Confetti : public engine::Behaviour {
 public:
  engine::Vec3 p;  // position
  engine::Vec2 v;  // velocity per frame
  engine::Quat r;  // current rotation
  engine::Quat q;  // rotation step per frame
  engine::ColorF color;
  float scale = 1;

  // Starts at `position` with the layout's x scale.
  void Start(engine::Vec3 position, float layoutScaleX, const ConfettiDice& dice);
  // One frame (not scaled by frame time); false once the piece has fallen below 0.
  bool Step(const ConfettiDice& dice);

  // The game's shared generator for F and UV2, the engine's random source for the rest.
  static const ConfettiDice& DefaultDice();
  // Makes `count` pieces from "Prefab/UI/ImageConfetti" under "Canvas"; each
  // starts where the layout places it (`screenPosition` does not move them).
  static void Create(engine::Vec2 screenPosition, int count);

 protected:
  void Start() override;
  void Update() override;

 private:
  void Place();
};

}  // namespace quibbo
