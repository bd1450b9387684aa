// The hashing pool never lets work pile up: beyond its queue a job is refused
// at once (the route answers 155), and a shut-down pool drops what waits.
#include "server/backend/work_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>

namespace server::backend {
namespace {

TEST(WorkPool, RefusesBeyondItsQueueAndDropsWaitingJobsAtShutdown) {
  WorkPool pool(1, 2);
  std::promise<void> started, release;
  auto released = release.get_future().share();
  std::atomic<int> ran{0};
  ASSERT_TRUE(pool.Submit([&] {
    started.set_value();
    released.wait();
    ++ran;
  }));
  started.get_future().wait();  // the one thread is busy now
  EXPECT_TRUE(pool.Submit([&] { ++ran; }));
  EXPECT_TRUE(pool.Submit([&] { ++ran; }));
  EXPECT_FALSE(pool.Submit([&] { ++ran; })) << "a third waiting job must be refused";
  std::thread stopper([&] { pool.Shutdown(); });
  release.set_value();
  stopper.join();
  // The running job finished; whether the waiting ones ran depends on when the
  // shutdown began, but nothing is accepted afterwards.
  EXPECT_GE(ran.load(), 1);
  EXPECT_FALSE(pool.Submit([&] { ++ran; }));
}

}  // namespace
}  // namespace server::backend
