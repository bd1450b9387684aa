// Small pure helpers: squares and clamps. No state; any thread.
#pragma once

namespace quibbo {

class ExMath {
 public:
  ExMath() = delete;

  template <class T>
  static constexpr T Sqr(T x) {
    return x * x;
  }
  // min when a < min, max when a > max, else a.
  template <class T>
  static constexpr T Clamp(T a, T min, T max) {
    if (a < min) return min;
    if (a > max) return max;
    return a;
  }
  template <class T>
  static constexpr T ClampMin(T a, T min) {
    return a < min ? min : a;
  }
};

}  // namespace quibbo
