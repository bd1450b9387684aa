// Runs a main-thread dispatch step until a condition holds, sleeping briefly
// between rounds; gives up after a bounded number of rounds so a test never hangs.
// Main thread only.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace quibbo::testing {

// True when `done` held before the rounds (about 10 seconds) ran out.
inline bool PumpUntil(const std::function<void()>& dispatch, const std::function<bool()>& done, int rounds = 2000) {
  for (int i = 0; i < rounds; ++i) {
    dispatch();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

}  // namespace quibbo::testing
