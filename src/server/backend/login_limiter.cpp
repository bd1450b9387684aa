/*
 * Remembers when recent log-ins failed, one list of times per name and one per address, and works
 * out from them how long a caller must wait. Blocked only reads and trims the lists, so a failure
 * has to be reported through CountFailure to weigh on later attempts. Both take the one mutex; the
 * helpers ending in Locked expect it held.
 */
#include "server/backend/login_limiter.h"

#include <algorithm>
#include <iterator>

namespace server::backend {
namespace {

// Forgetting quiet names and addresses every so many failures bounds the tables.
constexpr unsigned kPruneEvery = 1024;

}  // namespace

LoginLimiter::LoginLimiter(int perName, int perAddress, Clock::duration window)
    : perName_(perName), perAddress_(perAddress), window_(window) {}

std::optional<LoginLimiter::Clock::duration> LoginLimiter::BlockedLocked(Table& table, const std::string& key,
                                                                         int limit, Clock::time_point now) {
  // Returning first keeps the index arithmetic below to limits of at least 1.
  if (limit <= 0) return std::nullopt;
  auto it = table.find(key);
  if (it == table.end()) return std::nullopt;
  auto& times = it->second;
  while (!times.empty() && times.front() + window_ <= now) times.pop_front();
  // With limit 3, a 60 s window and failures at 0, 10, 20 and 30, times[4 - 3] is 10, so the key
  // is free at 70.
  if (static_cast<int>(times.size()) < limit) return std::nullopt;
  // Free again when enough failures have left the window.
  return times[times.size() - static_cast<std::size_t>(limit)] + window_ - now;
}

std::optional<LoginLimiter::Clock::duration> LoginLimiter::Blocked(const std::string& name,
                                                                   const std::string& address,
                                                                   Clock::time_point now) {
  std::lock_guard lock(mutex_);
  auto byName = BlockedLocked(names_, name, perName_, now);
  auto byAddress = BlockedLocked(addresses_, address, perAddress_, now);
  if (!byName) return byAddress;
  if (!byAddress) return byName;
  return std::max(*byName, *byAddress);
}

void LoginLimiter::CountFailure(const std::string& name, const std::string& address, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  if (++failuresSincePrune_ >= kPruneEvery) {
    failuresSincePrune_ = 0;
    PruneLocked(names_, now);
    PruneLocked(addresses_, now);
  }
  if (perName_ > 0) names_[name].push_back(now);
  if (perAddress_ > 0) addresses_[address].push_back(now);
}

void LoginLimiter::PruneLocked(Table& table, Clock::time_point now) {
  for (auto it = table.begin(); it != table.end();) {
    // The newest time is at the back, so once it has expired the whole list has.
    it = (it->second.empty() || it->second.back() + window_ <= now) ? table.erase(it) : std::next(it);
  }
}

}  // namespace server::backend
