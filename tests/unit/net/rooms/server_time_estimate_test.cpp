#include "net/rooms/server_time_estimate.h"

#include <gtest/gtest.h>

namespace net::rooms {
namespace {

std::int32_t Diff(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

TEST(ServerTimeEstimate, FirstSampleAddsHalfTheRoundTrip) {
  ServerTimeEstimate estimate;
  EXPECT_FALSE(estimate.Valid());
  std::uint32_t now = ServerTimeEstimate::LocalMs();
  // Sent 40 ms ago; the server stamped 1000: it is about 1020 now.
  estimate.AddSample(now - 40, 1000, now);
  EXPECT_TRUE(estimate.Valid());
  EXPECT_EQ(estimate.LastRoundTripMs(), 40u);
  EXPECT_NEAR(Diff(estimate.Now(), 1020), 0, 5);
}

TEST(ServerTimeEstimate, OneJitteryPingMovesTheEstimateOnlyALittle) {
  ServerTimeEstimate estimate;
  std::uint32_t now = ServerTimeEstimate::LocalMs();
  for (int i = 0; i < 10; ++i) estimate.AddSample(now - 2, 5000, now);  // server at 5001 now
  estimate.AddSample(now - 2, 5000 + 200, now);                         // one sample 200 ms off
  std::int32_t off = Diff(estimate.Now(), 5001);
  EXPECT_GT(off, 20);
  EXPECT_LT(off, 80);
}

TEST(ServerTimeEstimate, WrapsLikeTheServerClock) {
  ServerTimeEstimate estimate;
  std::uint32_t now = ServerTimeEstimate::LocalMs();
  estimate.AddSample(now, 2147483647, now);
  estimate.AddSample(now, 2147483647, now);
  // Smoothing across the wrap: samples on both sides of it agree.
  estimate.AddSample(now - 4, -2147483647 - 1, now);  // -2^31 + 2 == INT32_MAX + 3
  EXPECT_NEAR(Diff(estimate.Now(), 2147483647), 0, 5);
}

}  // namespace
}  // namespace net::rooms
