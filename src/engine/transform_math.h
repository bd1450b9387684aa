// The 2D affine map (plus z scale and offset) behind Object's transform:
// translate * rotate(z) * scale, composed from the root down. Plain values.
#pragma once

#include "engine/vec.h"

namespace engine {

struct Affine {
  // x' = a x + c y + tx,  y' = b x + d y + ty,  z' = sz z + tz
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0, sz = 1, tz = 0;

  static Affine FromLocal(Vec3 position, Vec3 scale, float rotationDegrees);
  Affine Then(const Affine& inner) const;  // this * inner
  Vec3 Apply(Vec3 p) const;
  // The point that Apply maps to `p`; a degenerate (zero-scale) axis maps to 0.
  Vec3 Unapply(Vec3 p) const;
};

}  // namespace engine
