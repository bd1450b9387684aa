// Arithmetic on the engine's vectors, plus colours and rotations in single
// precision, shared by rendering, input and the game's geometry.
// Plain values: safe to use from any thread.
#pragma once

#include <cmath>

#include "engine/vec.h"

namespace engine {

constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
constexpr Vec2 operator/(Vec2 a, float s) { return {a.x / s, a.y / s}; }
constexpr Vec2& operator+=(Vec2& a, Vec2 b) { return a = a + b; }
constexpr Vec2& operator-=(Vec2& a, Vec2 b) { return a = a - b; }
constexpr Vec3 operator-(Vec3 v) { return {-v.x, -v.y, -v.z}; }

constexpr float SqrMagnitude(Vec2 v) { return v.x * v.x + v.y * v.y; }
constexpr float SqrMagnitude(Vec3 v) { return v.x * v.x + v.y * v.y + v.z * v.z; }
inline float Magnitude(Vec2 v) { return std::sqrt(SqrMagnitude(v)); }
inline float Magnitude(Vec3 v) { return std::sqrt(SqrMagnitude(v)); }
constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr Vec3 Cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// A zero (or nearly zero) vector normalises to zero rather than to NaN.
inline Vec3 Normalized(Vec3 v) {
  float m = Magnitude(v);
  return m > 1e-5f ? v * (1.0f / m) : Vec3{};
}
inline Vec2 Normalized(Vec2 v) {
  float m = Magnitude(v);
  return m > 1e-5f ? v * (1.0f / m) : Vec2{};
}

// A colour as four floats 0..1.
struct ColorF {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const ColorF&) const = default;
};

// A rotation as a unit quaternion.
struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr bool operator==(const Quat&) const = default;
  // Rotation by Euler angles in degrees, applied z, then x, then y.
  static Quat Euler(Vec3 degrees);
  Quat operator*(Quat o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
  }
  Vec3 Rotate(Vec3 v) const;
  // Degrees about z of the rotation's image of the x axis (for 2D drawing).
  float AngleZ() const;
};

}  // namespace engine
