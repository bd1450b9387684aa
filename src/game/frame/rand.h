// The game's 32-bit linear congruential generator. Peers that reseed it with the
// same value draw the same numbers, so every step below is bit-exact: the state
// wraps modulo 2^32, shifts are logical, floats are single precision.
// Static operations (capitalised) use the shared `global`; lower-case ones use the
// object. Main thread only: `global` is not locked.
#pragma once

#include <cstdint>

#include "engine/vec.h"

namespace quibbo {

class Rand {
 public:
  static constexpr std::int32_t seedDefault = 91424613;
  static constexpr std::int32_t iMax = 65535;
  // The float nearest 1/65535 (65537 * 2^-32); 65535 * k rounds to exactly 1.0f.
  static constexpr float k = 1.0f / static_cast<float>(iMax);

  // The shared instance; starts at seedDefault.
  static Rand global;

  std::int32_t seed;

  constexpr explicit Rand(std::int32_t value = seedDefault) : seed(value) {}

  // One step: seed = seed * 573 + 1893 (wrapping). Returns the new state.
  std::int32_t calc();
  // Sets the state, then advances it `roll` steps without output.
  void SetSeed(std::int32_t value, std::uint8_t roll);

  std::int32_t i();                                    // s >> 16: 0..65535
  std::int32_t i(std::int32_t min, std::int32_t max);  // min + (s >> 8) rem (max - min); see rand.cpp
  float fu();                                          // [0, 1]
  float fs();                                          // [-1, 1]
  float f(float min, float max);
  bool boolean(float rate);  // true when fu() <= rate
  float sign();              // -1.0f or +1.0f
  engine::Vec2 uv2();        // two steps, length 1
  engine::Vec3 uv3();        // three steps, length 1

  static std::int32_t I() { return global.i(); }
  static std::int32_t I(std::int32_t min, std::int32_t max) { return global.i(min, max); }
  static float FU() { return global.fu(); }
  static float FS() { return global.fs(); }
  static float F(float min, float max) { return global.f(min, max); }
  static bool Bool(float rate) { return global.boolean(rate); }
  static float Sign() { return global.sign(); }
  static engine::Vec2 UV2() { return global.uv2(); }
  static engine::Vec3 UV3() { return global.uv3(); }

 private:
  std::uint32_t Step() { return static_cast<std::uint32_t>(calc()); }
};

}  // namespace quibbo
