#include "net/rooms/server_time_estimate.h"

namespace net::rooms {
namespace {

// A quarter of each new sample's difference: steady enough against one slow
// ping, quick enough to settle within a few seconds of pings.
constexpr std::int32_t kSmoothingShift = 2;

}  // namespace

std::uint32_t ServerTimeEstimate::LocalMs() {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
  return static_cast<std::uint32_t>(ms.count());
}

void ServerTimeEstimate::Reset() {
  valid_.store(false, std::memory_order_release);
  offset_.store(0);
  roundTrip_.store(0);
}

void ServerTimeEstimate::AddSample(std::uint32_t sentLocalMs, std::int32_t serverTime, std::uint32_t nowLocalMs) {
  std::uint32_t roundTrip = nowLocalMs - sentLocalMs;
  std::uint32_t sample = static_cast<std::uint32_t>(serverTime) + roundTrip / 2 - nowLocalMs;
  roundTrip_.store(roundTrip, std::memory_order_relaxed);
  if (!Valid()) {
    offset_.store(sample, std::memory_order_relaxed);
    valid_.store(true, std::memory_order_release);
    return;
  }
  std::uint32_t current = offset_.load(std::memory_order_relaxed);
  // The wrapped difference, taken as signed, so the clock's wrap does not matter.
  auto diff = static_cast<std::int32_t>(sample - current);
  offset_.store(current + static_cast<std::uint32_t>(diff / (1 << kSmoothingShift)), std::memory_order_relaxed);
}

std::int32_t ServerTimeEstimate::Now() const {
  if (!Valid()) return 0;
  return static_cast<std::int32_t>(LocalMs() + offset_.load(std::memory_order_relaxed));
}

}  // namespace net::rooms
