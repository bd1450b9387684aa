/*
 * Advances the game's clocks by one frame length, limited before it is scaled.
 */
#include "engine/frame_time.h"

#include <algorithm>

namespace engine {

FrameTime::FrameTime() : start_(std::chrono::steady_clock::now()) {}

double FrameTime::RealtimeSinceStartup() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void FrameTime::BeginFrame(double unscaledSeconds) {
  // With the default maximum of 1/3 s, a 2 s stall counts as 0.333 s.
  unscaledDelta_ = std::clamp(unscaledSeconds, 0.0, static_cast<double>(maximumDelta_));
  delta_ = unscaledDelta_ * timeScale_;
  unscaledTime_ += unscaledDelta_;
  time_ += delta_;
  ++frameCount_;
}

}  // namespace engine
