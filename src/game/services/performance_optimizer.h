// A frame-rate guard: keeps a smoothed frame rate and switches its object off
// for good once the rate falls below a floor (heavy decorations go first).
// Main thread only.
#pragma once

namespace quibbo {

class PerformanceOptimizer {
 public:
  int minFPS = 15;
  float fps = 60;

  // One frame of `dt` seconds; true while the object stays on.
  bool Update(float dt);
  bool IsOn() const { return on_; }

 private:
  bool on_ = true;
};

}  // namespace quibbo
