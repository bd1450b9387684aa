/*
 * Builds rotations from Euler angles, turns vectors and reads the z angle back.
 */
#include "engine/render/vector_math.h"

namespace engine {

Quat Quat::Euler(Vec3 degrees) {
  constexpr float kHalfRad = 3.14159265358979f / 360.0f;
  auto axis = [](float angle, float ax, float ay, float az) {
    float s = std::sin(angle * kHalfRad), c = std::cos(angle * kHalfRad);
    return Quat{ax * s, ay * s, az * s, c};
  };
  return axis(degrees.y, 0, 1, 0) * axis(degrees.x, 1, 0, 0) * axis(degrees.z, 0, 0, 1);
}

Vec3 Quat::Rotate(Vec3 v) const {
  Vec3 u{x, y, z};
  // Gives the same as q * v * conjugate(q) with two cross products, but only while the quaternion
  // has length one.
  Vec3 t = Cross(u, v) * 2.0f;
  return v + t * w + Cross(u, t);
}

}  // namespace engine

namespace engine {

float Quat::AngleZ() const {
  Vec3 x = Rotate({1, 0, 0});
  return std::atan2(x.y, x.x) * 57.2957795f;
}

}  // namespace engine
