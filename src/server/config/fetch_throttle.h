// Limits configuration fetches per installation: at most `limit` fetches in any
// sliding window; a fetch beyond that is refused with the time the oldest
// counted fetch leaves the window. Refused fetches do not count, so a client
// that keeps retrying is not locked out for longer.
// Thread-safe.
#pragma once

#include <chrono>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace server::config {

class FetchThrottle {
 public:
  using Clock = std::chrono::system_clock;

  // A limit of 0 or less turns throttling off.
  FetchThrottle(int limit, Clock::duration window);

  // Counts a fetch by `id` at `now`. None when it may go ahead, else the time
  // until which `id` is throttled.
  std::optional<Clock::time_point> Admit(const std::string& id, Clock::time_point now);
  // The same test without counting a fetch.
  std::optional<Clock::time_point> Throttled(const std::string& id, Clock::time_point now);

 private:
  void PruneLocked(Clock::time_point now);

  int limit_;
  Clock::duration window_;
  std::mutex mutex_;
  std::unordered_map<std::string, std::deque<Clock::time_point>> recent_;
  unsigned admitsSincePrune_ = 0;
};

}  // namespace server::config
