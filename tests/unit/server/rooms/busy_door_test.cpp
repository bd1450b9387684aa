// The saturation signal of the load gate: the hysteresis of its door over
// given busy shares, and the thread times it is read from.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "server/rooms/load_gate.h"
#include "server/rooms/thread_load.h"

namespace server::rooms {
namespace {

// One probe reading per entry; `doors` is the state after each ('o' open, 'c' closed).
TEST(RoomsBusyDoor, ClosesOnSustainedSaturationAndOpensOnlyOnceWellBelow) {
  struct Case {
    const char* what;
    std::vector<double> shares;
    std::string doors;
  };
  const Case cases[] = {
      {"below the bound stays open", {0.5, 0.59, 0.55, 0.59, 0.5}, "ooooo"},
      {"two readings are too few to close", {1.0, 1.0}, "oo"},
      {"one spike among quiet readings does not close", {0.3, 0.3, 1.0, 0.3, 0.3}, "ooooo"},
      {"three readings averaging past the bound close", {0.5, 0.6, 0.8}, "ooc"},
      {"closes within the stretch of a ramp", {0.2, 0.4, 0.7, 0.8, 0.9}, "ooocc"},
      {"between the bounds stays closed",
       {1, 1, 1, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5},
       "ooccccccccccc"},
      {"one quiet reading does not open", {1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1}, "oocccccccccc"},
      // A whole second of readings since it closed must average the reopen
      // bound, so the saturated readings before do not count, nor do they
      // let it open at once after it closed again.
      {"opens once a second since closing averages the reopen bound",
       {1, 1, 1, 0.3, 0.3, 0.3, 0.3, 0.3, 0.3, 0.3, 0.3, 0.3, 0.3},
       "oocccccccccco"},
      {"after opening closes again on saturation, and stays closed",
       {1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0},
       "ooccccccccccooccc"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(c.shares.size(), c.doors.size()) << c.what;
    BusyDoor door(0.6, 0.45);
    std::string doors;
    for (double share : c.shares) doors += door.Add(share) ? 'c' : 'o';
    EXPECT_EQ(doors, c.doors) << c.what;
    EXPECT_EQ(door.Closed(), c.doors.back() == 'c') << c.what;
  }
}

// The thread's own counters: a thread that spins has run, and a reading of
// another thread is no interval at all.
TEST(RoomsBusyDoor, ThreadTimesGrowWhileTheThreadRunsAndAreTheirThreadsOwn) {
  auto before = ReadThreadTimes();
  ASSERT_TRUE(before.has_value());
  // Spin until 20 ms of run time were counted (on a loaded machine that may
  // take longer than 20 ms of wall time).
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  std::optional<ThreadTimes> after;
  do {
    after = ReadThreadTimes();
    ASSERT_TRUE(after.has_value());
  } while (after->runNs - before->runNs < 20'000'000 && std::chrono::steady_clock::now() < deadline);
  EXPECT_GE(after->runNs - before->runNs, 20'000'000);
  EXPECT_GE(after->waitNs, before->waitNs);
  auto shares = SharesBetween(*before, *after, 1'000'000'000);
  ASSERT_TRUE(shares.has_value());
  EXPECT_GE(shares->run, 0.02);

  std::optional<ThreadTimes> other;
  std::thread([&] { other = ReadThreadTimes(); }).join();
  ASSERT_TRUE(other.has_value());
  EXPECT_NE(other->thread, after->thread);
  EXPECT_FALSE(SharesBetween(*after, *other, 1'000'000'000).has_value());
  EXPECT_FALSE(SharesBetween(*before, *after, 0).has_value());
}

}  // namespace
}  // namespace server::rooms
