// A frame-rate guard: keeps a smoothed frame rate and switches its object off
// for good once the rate falls below a floor (heavy decorations go first).
// As a behaviour it watches the game's frame time and deactivates its object.
// Main thread only.
#pragma once

#include "engine/behaviour.h"

namespace quibbo {

class PerformanceOptimizer : public engine::Behaviour {
 public:
  int minFPS = 15;
  float fps = 60;

  // One frame of `dt` seconds; true while the object stays on.
  bool Update(float dt);
  bool IsOn() const { return on_; }

 protected:
  void Update() override;

 private:
  bool on_ = true;
};

}  // namespace quibbo
