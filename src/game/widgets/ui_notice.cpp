/*
 * Opens, drifts and folds a notice by reading its object's pose each frame, changing it and
 * writing it back until its time is up.
 */
#include "game/widgets/ui_notice.h"

#include "engine/object.h"
#include "engine/world.h"

namespace quibbo {

void UINotice::Start(Pose& pose) {
  if (!(totalSec > 0)) totalSec = 5;
  deltaX = -totalMoveX / totalSec;
  scaleY = 0.1f;
  // Half the travel to the right, so a 5-second notice drifts from +20 to -20 around its layout
  // place at -8 per second.
  pose.x += totalMoveX * 0.5f;
  pose.scaleY = 0.1f;
}

UINotice::Pose UINotice::ObjectPose() const { return {GetObject().LocalPosition().x, GetObject().LocalScale().y}; }

void UINotice::Apply(const Pose& pose) {
  engine::Vec3 p = GetObject().LocalPosition();
  engine::Vec3 s = GetObject().LocalScale();
  GetObject().SetLocalPosition({pose.x, p.y, p.z});
  GetObject().SetLocalScale({s.x, pose.scaleY, s.z});
}

void UINotice::Start() {
  Pose pose = ObjectPose();
  Start(pose);
  Apply(pose);
}

void UINotice::Update() {
  Pose pose = ObjectPose();
  bool alive = Update(GetWorld().Time().DeltaTime(), pose);
  Apply(pose);
  if (!alive) GetObject().Destroy();
}

bool UINotice::Update(float dt, Pose& pose) {
  pose.x += deltaX * dt;
  pose.scaleY = scaleY;
  sec += dt;
  if (sec >= totalSec) return false;
  float target = sec < totalSec - 1 ? 1.0f : 0.0f;
  // Each frame closes a fifth of the gap: 0.1 becomes 0.28, then 0.424.
  scaleY += (target - scaleY) * 0.2f;
  return true;
}

}  // namespace quibbo
