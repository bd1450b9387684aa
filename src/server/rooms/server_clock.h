// The room service's shared clock: signed 32-bit milliseconds that wrap, the
// same for every room. Thread-safe (reads a steady clock).
#pragma once

#include <chrono>
#include <cstdint>

namespace server::rooms {

class ServerClock {
 public:
  explicit ServerClock(std::int32_t origin = 0) : origin_(origin), start_(std::chrono::steady_clock::now()) {}

  std::int32_t Now() const {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_);
    // Unsigned arithmetic wraps by definition; the cast back gives the signed clock.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(origin_) + static_cast<std::uint32_t>(ms.count()));
  }

 private:
  std::int32_t origin_;
  std::chrono::steady_clock::time_point start_;
};

}  // namespace server::rooms
