// Spins the loading panel's symbol: after the frame's updates, turns its object
// by `angle` degrees about (0, 0, -1) (clockwise on screen) on top of its current
// rotation, so it turns at a constant rate per frame. Main thread only.
#pragma once

#include "engine/behaviour.h"

namespace quibbo {

class LoadingAnimation : public engine::Behaviour {
 public:
  float angle = 1;  // degrees per frame

 protected:
  void LateUpdate() override;
};

}  // namespace quibbo
