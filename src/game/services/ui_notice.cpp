/*
 * Slides a notice by totalMoveX, centred on its starting place, while its height eases open from
 * 0.1 and shrinks again during the last second.
 */
#include "game/services/ui_notice.h"

namespace quibbo {

void UINotice::Start(Pose& pose) {
  if (!(totalSec > 0)) totalSec = 5;
  deltaX = -totalMoveX / totalSec;
  scaleY = 0.1f;
  pose.x += totalMoveX * 0.5f;
  pose.scaleY = 0.1f;
}

bool UINotice::Update(float dt, Pose& pose) {
  pose.x += deltaX * dt;
  pose.scaleY = scaleY;
  sec += dt;
  if (sec >= totalSec) return false;
  float target = sec < totalSec - 1 ? 1.0f : 0.0f;
  scaleY += (target - scaleY) * 0.2f;
  return true;
}

}  // namespace quibbo
