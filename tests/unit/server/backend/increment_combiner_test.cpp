// Increments combined into one write on a real SQLite storage: each caller
// gets the counters as they stood right after its own increment (every count
// from 1 to the total exactly once), and a group the storage refuses as a
// whole still gives each caller its own outcome.
#include "server/backend/increment_combiner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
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
  }

  void CreateRecord(const nlohmann::json& fields) {
    StoredObject record{"Doodle", "d1", "owner", 1, 1, fields};
    ASSERT_TRUE(storage->Create(record).Ok());
  }

  static std::vector<FieldChange> Add(std::int64_t plays, std::int64_t hot) {
    return {{"plays", FieldChange::Kind::Increment, plays}, {"hot", FieldChange::Kind::Increment, hot}};
  }

  quibbo::testing::TempDir dir;
  std::unique_ptr<Storage> storage;
};

TEST_F(IncrementCombinerTest, EveryCallerSeesTheCountRightAfterItsOwnIncrement) {
  CreateRecord({{"plays", 0}, {"hot", 100}});
  IncrementCombiner combiner(*storage);
  constexpr int kThreads = 8, kEach = 150;
  std::mutex mutex;
  std::vector<std::int64_t> plays;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < kEach; ++i) {
        auto done = combiner.Increment("Doodle", "d1", Add(1, 2), "");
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
  IncrementCombiner combiner(*storage);
  // Together they overflow; one at a time the small ones fit and the big one does not.
  std::vector<std::int64_t> amounts = {1, kMax / 2, 2, 3, kMax / 2, 4};
  std::vector<std::optional<StoredObject>> results(amounts.size());
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < amounts.size(); ++i) {
    threads.emplace_back([&, i] { results[i] = combiner.Increment("Doodle", "d1", Add(amounts[i], 0), ""); });
  }
  for (auto& t : threads) t.join();
  for (std::size_t i = 0; i < amounts.size(); ++i) {
    EXPECT_EQ(results[i].has_value(), amounts[i] < 5) << "amount " << amounts[i];
  }
  EXPECT_EQ(storage->Get("Doodle", "d1")->data["plays"].get<std::int64_t>(), kMax - 10 + 1 + 2 + 3 + 4);
  EXPECT_FALSE(combiner.Increment("Doodle", "missing", Add(1, 1), "").has_value());
  EXPECT_FALSE(combiner.Increment("Doodle", "d1", Add(1, 1), "someone else").has_value());
}

}  // namespace
}  // namespace server::backend
