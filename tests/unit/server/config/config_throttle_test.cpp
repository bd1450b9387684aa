#include "server/config/fetch_throttle.h"

#include <gtest/gtest.h>

namespace server::config {
namespace {

using Clock = FetchThrottle::Clock;
using std::chrono::seconds;

TEST(FetchThrottleTest, SlidingWindowPerInstallation) {
  FetchThrottle throttle(5, seconds(60));
  Clock::time_point t0{seconds(1000)};
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(throttle.Admit("a", t0 + seconds(i))) << "fetch " << i;
  // The sixth within the minute is refused until the first one leaves the window.
  auto until = throttle.Admit("a", t0 + seconds(10));
  ASSERT_TRUE(until);
  EXPECT_EQ(*until, t0 + seconds(60));
  // Another installation is not affected.
  EXPECT_FALSE(throttle.Admit("b", t0 + seconds(10)));
  // Refused fetches do not count: once the first leaves, one more goes through.
  EXPECT_TRUE(throttle.Admit("a", t0 + seconds(59)));
  EXPECT_FALSE(throttle.Admit("a", t0 + seconds(60)));
  auto next = throttle.Admit("a", t0 + seconds(60));
  ASSERT_TRUE(next);
  EXPECT_EQ(*next, t0 + seconds(61));
}

TEST(FetchThrottleTest, ZeroLimitTurnsItOff) {
  FetchThrottle throttle(0, seconds(60));
  Clock::time_point t0{seconds(1000)};
  for (int i = 0; i < 100; ++i) EXPECT_FALSE(throttle.Admit("a", t0));
}

}  // namespace
}  // namespace server::config
