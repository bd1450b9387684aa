#include "game/widgets/performance_optimizer.h"

#include "engine/object.h"
#include "engine/world.h"

namespace quibbo {

void PerformanceOptimizer::Update() {
  if (!Update(GetWorld().Time().DeltaTime())) GetObject().SetActive(false);
}

bool PerformanceOptimizer::Update(float dt) {
  if (!on_) return false;
  // A zero frame time (a paused clock) would make the rate infinite for ever.
  if (!(dt > 0)) return true;
  fps = fps * 0.9f + (1.0f / dt) * 0.1f;
  if (fps < static_cast<float>(minFPS)) on_ = false;
  return on_;
}

}  // namespace quibbo
