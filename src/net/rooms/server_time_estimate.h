// The client's estimate of the room server's clock: each Pong gives a sample
// (the server's time plus half the round trip), smoothed so that jitter on
// one ping moves the estimate only a little. Updated on the network thread,
// read from any thread (atomics).
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

namespace net::rooms {

class ServerTimeEstimate {
 public:
  // Milliseconds of the client's steady clock, wrapping like the server's.
  static std::uint32_t LocalMs();

  void Reset();
  // `sentLocalMs` is when the request left; `serverTime` what the server stamped.
  void AddSample(std::uint32_t sentLocalMs, std::int32_t serverTime, std::uint32_t nowLocalMs);
  bool Valid() const { return valid_.load(std::memory_order_acquire); }
  // The estimated server time now (0 before the first sample).
  std::int32_t Now() const;
  std::uint32_t LastRoundTripMs() const { return roundTrip_.load(std::memory_order_relaxed); }

 private:
  std::atomic<std::uint32_t> offset_{0};  // server minus local, modulo 2^32
  std::atomic<std::uint32_t> roundTrip_{0};
  std::atomic<bool> valid_{false};
};

}  // namespace net::rooms
