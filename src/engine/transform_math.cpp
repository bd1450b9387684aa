/*
 * Builds a local transform, chains maps and takes points through them both ways. In Then the
 * argument acts first, so a parent's map is the left-hand one.
 */
#include "engine/transform_math.h"

#include <cmath>
#include <numbers>

namespace engine {

Affine Affine::FromLocal(Vec3 position, Vec3 scale, float rotationDegrees) {
  double radians = static_cast<double>(rotationDegrees) * std::numbers::pi / 180.0;
  auto cosR = static_cast<float>(std::cos(radians));
  auto sinR = static_cast<float>(std::sin(radians));
  // With scale (2, 3) turned 90 degrees, (1, 0) lands on (0, 2) and (0, 1) on (-3, 0), before the
  // position is added.
  return {cosR * scale.x, sinR * scale.x, -sinR * scale.y, cosR * scale.y,
          position.x,     position.y,     scale.z,         position.z};
}

Affine Affine::Then(const Affine& in) const {
  return {a * in.a + c * in.b,        b * in.a + d * in.b,        a * in.c + c * in.d, b * in.c + d * in.d,
          a * in.tx + c * in.ty + tx, b * in.tx + d * in.ty + ty, sz * in.sz,          sz * in.tz + tz};
}

Vec3 Affine::Apply(Vec3 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, sz * p.z + tz}; }

Vec3 Affine::Unapply(Vec3 p) const {
  float x = p.x - tx, y = p.y - ty;
  float det = a * d - b * c;
  Vec3 out;
  // A zero scale on either axis makes the determinant zero, and then x and y both stay 0; z
  // depends on sz alone.
  if (det != 0) {
    out.x = (d * x - c * y) / det;
    out.y = (a * y - b * x) / det;
  }
  if (sz != 0) out.z = (p.z - tz) / sz;
  return out;
}

}  // namespace engine
