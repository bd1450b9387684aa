// The plain single-precision vectors that the shared generator's unit-vector
// draws return. Value types; any thread.
#pragma once

namespace quibbo {

struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;
  bool operator==(const Vec2&) const = default;
};

struct Vec3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  bool operator==(const Vec3&) const = default;
};

}  // namespace quibbo
