// Limits failed log-ins per user name and per peer address over a sliding
// window, so that guessing a password costs the guesser time, not the server:
// a log-in while either limit is reached is refused before any hashing.
// Only failures count; a limit of 0 turns that limit off. Thread-safe.
#pragma once

#include <chrono>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace server::backend {

class LoginLimiter {
 public:
  using Clock = std::chrono::steady_clock;

  LoginLimiter(int perName, int perAddress, Clock::duration window);

  // None when a log-in of `name` from `address` may be tried now, else how
  // long until it may.
  std::optional<Clock::duration> Blocked(const std::string& name, const std::string& address,
                                         Clock::time_point now);
  void CountFailure(const std::string& name, const std::string& address, Clock::time_point now);

 private:
  using Table = std::unordered_map<std::string, std::deque<Clock::time_point>>;
  std::optional<Clock::duration> BlockedLocked(Table& table, const std::string& key, int limit,
                                               Clock::time_point now);
  void PruneLocked(Table& table, Clock::time_point now);

  int perName_;
  int perAddress_;
  Clock::duration window_;
  std::mutex mutex_;
  Table names_;
  Table addresses_;
  unsigned failuresSincePrune_ = 0;
};

}  // namespace server::backend
