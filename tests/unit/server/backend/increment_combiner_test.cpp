// Increments combined into one write on a real SQLite storage: each caller
// gets the counters as they stood right after its own increment (every count
// from 1 to the total exactly once), a group the storage refuses as a whole
// still gives each caller its own outcome, and an answer may queue the next
// increment of the same record.
#include "server/backend/increment_combiner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <future>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

#include "support/temp_dir.h"

namespace server::backend {
namespace {

class IncrementCombinerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto opened = OpenStorage("sqlite:" + dir.File("b.db"), dir.Path(), 4);
    ASSERT_TRUE(opened.Ok());
    storage = std::move(*opened);
    combiner = std::make_unique<IncrementCombiner>(*storage, writers);
  }
  // No writer may still be inside the combiner when it goes.
  void TearDown() override { writers->Shutdown(); }

  void CreateRecord(const nlohmann::json& fields) {
    StoredObject record{"Doodle", "d1", "owner", 1, 1, fields};
    ASSERT_TRUE(storage->Create(record).Ok());
  }

  static std::vector<FieldChange> Add(std::int64_t plays, std::int64_t hot) {
    return {{"plays", FieldChange::Kind::Increment, plays}, {"hot", FieldChange::Kind::Increment, hot}};
  }

  // Queues the increment; the future holds its outcome once written.
  std::future<std::optional<StoredObject>> Queue(const std::string& id, std::vector<FieldChange> increments,
                                                 const std::string& owner = "") {
    auto promise = std::make_shared<std::promise<std::optional<StoredObject>>>();
    auto future = promise->get_future();
    combiner->Increment("Doodle", id, std::move(increments), owner,
                        [promise](std::optional<StoredObject> done) { promise->set_value(std::move(done)); });
    return future;
  }

  static std::optional<StoredObject> Outcome(std::future<std::optional<StoredObject>>& future) {
    EXPECT_EQ(future.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    return future.get();
  }

  quibbo::testing::TempDir dir;
  std::unique_ptr<Storage> storage;
  std::shared_ptr<WorkPool> writers = std::make_shared<WorkPool>(2, 64);
  std::unique_ptr<IncrementCombiner> combiner;
};

TEST_F(IncrementCombinerTest, EveryCallerSeesTheCountRightAfterItsOwnIncrement) {
  CreateRecord({{"plays", 0}, {"hot", 100}});
  constexpr int kThreads = 8, kEach = 150;
  std::mutex mutex;
  std::vector<std::int64_t> plays;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < kEach; ++i) {
        auto future = Queue("d1", Add(1, 2));
        auto done = Outcome(future);
        ASSERT_TRUE(done.has_value());
        std::int64_t p = done->data["plays"].get<std::int64_t>();
        // Both counters move together, so each answer shows one moment.
        EXPECT_EQ(done->data["hot"].get<std::int64_t>(), 100 + 2 * p);
        std::lock_guard<std::mutex> lock(mutex);
        plays.push_back(p);
      }
    });
  }
  for (auto& t : threads) t.join();
  std::sort(plays.begin(), plays.end());
  for (int i = 0; i < kThreads * kEach; ++i) ASSERT_EQ(plays[i], i + 1) << "count " << i + 1;
  EXPECT_EQ(storage->Get("Doodle", "d1")->data["plays"].get<std::int64_t>(), kThreads * kEach);
}

TEST_F(IncrementCombinerTest, RefusedIncrementsAreRefusedOneByOne) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  CreateRecord({{"plays", kMax - 10}, {"hot", 0}});
  // Queued at once, so that most wait together for one write. Together they
  // overflow; one at a time the small ones fit and the big ones do not.
  std::vector<std::int64_t> amounts = {1, kMax / 2, 2, 3, kMax / 2, 4};
  std::vector<std::future<std::optional<StoredObject>>> futures;
  for (auto amount : amounts) futures.push_back(Queue("d1", Add(amount, 0)));
  for (std::size_t i = 0; i < amounts.size(); ++i) {
    EXPECT_EQ(Outcome(futures[i]).has_value(), amounts[i] < 5) << "amount " << amounts[i];
  }
  EXPECT_EQ(storage->Get("Doodle", "d1")->data["plays"].get<std::int64_t>(), kMax - 10 + 1 + 2 + 3 + 4);
  auto missing = Queue("missing", Add(1, 1));
  EXPECT_FALSE(Outcome(missing).has_value());
  auto notOwner = Queue("d1", Add(1, 1), "someone else");
  EXPECT_FALSE(Outcome(notOwner).has_value());
}

// A batch's next request runs from the answer of the one before, on the writer.
TEST_F(IncrementCombinerTest, AnAnswerMayQueueTheNextIncrementOfTheSameRecord) {
  CreateRecord({{"plays", 0}, {"hot", 0}});
  constexpr int kChain = 50;
  std::promise<std::int64_t> last;
  std::function<void(int)> step = [&](int left) {
    combiner->Increment("Doodle", "d1", Add(1, 1), "", [&, left](std::optional<StoredObject> done) {
      if (!done || left == 1) return last.set_value(done ? done->data["plays"].get<std::int64_t>() : -1);
      step(left - 1);
    });
  };
  step(kChain);
  auto future = last.get_future();
  ASSERT_EQ(future.wait_for(std::chrono::seconds(60)), std::future_status::ready);
  EXPECT_EQ(future.get(), kChain);
}

// Once the writers have stopped (the server shutting down), the caller writes.
TEST_F(IncrementCombinerTest, WithTheWritersStoppedTheCallerWrites) {
  CreateRecord({{"plays", 0}, {"hot", 0}});
  writers->Shutdown();
  std::optional<StoredObject> result;
  combiner->Increment("Doodle", "d1", Add(3, 1), "", [&](std::optional<StoredObject> done) { result = done; });
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->data["plays"].get<std::int64_t>(), 3);
}

}  // namespace
}  // namespace server::backend
