#include "game/frame/rand.h"

#include <cmath>

namespace quibbo {

// Constant-initialised, so it holds seedDefault before any other static initialiser runs.
constinit Rand Rand::global(Rand::seedDefault);

std::int32_t Rand::calc() {
  seed = static_cast<std::int32_t>(static_cast<std::uint32_t>(seed) * 573u + 1893u);
  return seed;
}

void Rand::SetSeed(std::int32_t value, std::uint8_t roll) {
  seed = value;
  for (unsigned n = 0; n < roll; ++n) calc();
}

std::int32_t Rand::i() { return static_cast<std::int32_t>(Step() >> 16); }

// d = s >> 8 (0..16777215) and r = max - min (wrapping). The remainder is that of
// truncating signed division, so it is never negative because d is not; r = 0
// skips it and gives min + d. d % INT32_MIN is d, so no case can trap.
std::int32_t Rand::i(std::int32_t min, std::int32_t max) {
  auto d = static_cast<std::int32_t>(Step() >> 8);
  auto r = static_cast<std::int32_t>(static_cast<std::uint32_t>(max) - static_cast<std::uint32_t>(min));
  std::int32_t rem = r == 0 ? d : d % r;
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(min) + static_cast<std::uint32_t>(rem));
}

float Rand::fu() { return static_cast<float>(Step() >> 16) * k; }

float Rand::fs() { return fu() * 2.0f - 1.0f; }

float Rand::f(float min, float max) { return (max - min) * fu() + min; }

bool Rand::boolean(float rate) { return fu() <= rate; }

float Rand::sign() { return static_cast<float>(static_cast<std::int32_t>((Step() >> 16) & 2u) - 1); }

// Normalised in single precision by dividing each component by the length; a
// zero vector stays zero.
engine::Vec2 Rand::uv2() {
  engine::Vec2 v;
  v.x = fs();
  v.y = fs();
  float length = std::sqrt(v.x * v.x + v.y * v.y);
  if (length > 0.0f) {
    v.x /= length;
    v.y /= length;
  }
  return v;
}

engine::Vec3 Rand::uv3() {
  engine::Vec3 v;
  v.x = fs();
  v.y = fs();
  v.z = fs();
  float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  if (length > 0.0f) {
    v.x /= length;
    v.y /= length;
    v.z /= length;
  }
  return v;
}

}  // namespace quibbo
