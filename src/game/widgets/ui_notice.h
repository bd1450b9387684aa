// A notice that opens from a thin line, drifts 40 units to the left over its
// life and folds away during its last second. As a behaviour it moves its
// own object (local x and y scale) and destroys it when over; the notice's
// UI elements should not pop in (the fold is its entrance). Main thread only.
#pragma once

#include "engine/behaviour.h"

namespace quibbo {

class UINotice : public engine::Behaviour {
 public:
  static constexpr float totalMoveX = 40.0f;

  float totalSec = 0;  // seconds of life; 5 when not positive
  float deltaX = 0;    // horizontal speed, units per second
  float scaleY = 0;    // current vertical scale
  float sec = 0;       // age

  // The notice's own placement that it moves and scales.
  struct Pose {
    float x = 0;
    float scaleY = 1;
  };

  void Start(Pose& pose);
  // One frame of `dt` seconds; false when the notice is over and must be removed.
  bool Update(float dt, Pose& pose);

 protected:
  void Start() override;
  void Update() override;

 private:
  Pose ObjectPose() const;
  void Apply(const Pose& pose);
};

}  // namespace quibbo
