/*
 * Keeps, per id, the times of the admitted fetches, oldest first, under one mutex. Admit and
 * Throttled both drop expired times from the front and then compare the count with the limit; only
 * Admit adds a time.
 */
#include "server/config/fetch_throttle.h"

#include <iterator>

namespace server::config {
namespace {

// Forgetting idle installations every so many fetches bounds the table.
constexpr unsigned kPruneEvery = 1024;

}  // namespace

FetchThrottle::FetchThrottle(int limit, Clock::duration window) : limit_(limit), window_(window) {}

std::optional<FetchThrottle::Clock::time_point> FetchThrottle::Admit(const std::string& id, Clock::time_point now) {
  if (limit_ <= 0) return std::nullopt;
  std::lock_guard lock(mutex_);
  // Runs before `times` is bound, because pruning may erase that very entry.
  if (++admitsSincePrune_ >= kPruneEvery) PruneLocked(now);
  auto& times = recent_[id];
  while (!times.empty() && times.front() + window_ <= now) times.pop_front();
  // With limit 2 and a 60 s window, fetches at 0 and 10 refuse one at 50 until 60; at 60 the first
  // has expired and the fetch is admitted.
  if (static_cast<int>(times.size()) >= limit_) return times.front() + window_;
  times.push_back(now);
  return std::nullopt;
}

std::optional<FetchThrottle::Clock::time_point> FetchThrottle::Throttled(const std::string& id,
                                                                         Clock::time_point now) {
  if (limit_ <= 0) return std::nullopt;
  std::lock_guard lock(mutex_);
  auto it = recent_.find(id);
  if (it == recent_.end()) return std::nullopt;
  auto& times = it->second;
  while (!times.empty() && times.front() + window_ <= now) times.pop_front();
  if (static_cast<int>(times.size()) >= limit_) return times.front() + window_;
  return std::nullopt;
}

void FetchThrottle::PruneLocked(Clock::time_point now) {
  admitsSincePrune_ = 0;
  for (auto it = recent_.begin(); it != recent_.end();) {
    it = (it->second.empty() || it->second.back() + window_ <= now) ? recent_.erase(it) : std::next(it);
  }
}

}  // namespace server::config
