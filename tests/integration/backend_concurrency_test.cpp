// Many players counting on one record at once lose nothing, on both storages;
// and acknowledged writes survive the server being killed.
#include <signal.h>

#include <algorithm>
#include <thread>

#include "backend_fixture.h"

namespace quibbo::testing {
namespace {

using nlohmann::json;

class BackendConcurrency : public BackendTest {};

TEST_P(BackendConcurrency, FiftyClientsIncrementingTwoHundredTimesEndAtTenThousand) {
  auto owner = SignUp("owner");
  // The list starts with one element, which is why its expected size at the end is one more than
  // the number of clients.
  std::string doodle = Create(owner, "Doodle", json{{"plays", 0}, {"rate", 0.0}, {"seen", {"0"}}});
  constexpr int kClients = 50, kEach = 200;
  // One slot per client, allocated before the threads start: each thread writes only to its own,
  // so no lock is needed. Failures are only counted there and checked after the join.
  std::vector<int> failures(kClients, 0);
  std::vector<std::vector<std::int64_t>> answered(kClients);
  std::vector<std::thread> threads;
  for (int c = 0; c < kClients; ++c) {
    // The client number is captured by value, because the loop goes on changing its variable while
    // the threads run.
    threads.emplace_back([&, c] {
      HttpClient http(server->Port());
      http.SetHeader("X-Parse-Application-Id", "quibbo-test");
      http.SetHeader("X-Parse-Session-Token", owner.token);
      for (int i = 0; i < kEach; ++i) {
        // Integer-only increments may take the storage's in-place path; the
        // others go through the locked read-modify-write. Both race here.
        json body = {{"plays", {{"__op", "Increment"}, {"amount", 1}}}};
        // The odd numbers below 50 make 25 clients, so half the traffic also counts the rate.
        if (c % 2 == 1) body["rate"] = {{"__op", "Increment"}, {"amount", 1.0}};
        if (i == 0) body["seen"] = {{"__op", "AddUnique"}, {"objects", {"c" + std::to_string(c)}}};
        auto reply = http.Put("/parse/classes/Doodle/" + doodle, body);
        if (reply.status != 200) ++failures[c];
        if (reply.status == 200) answered[c].push_back(reply.Json().value("plays", std::int64_t{-1}));
      }
    });
  }
  for (auto& t : threads) t.join();
  for (int c = 0; c < kClients; ++c) EXPECT_EQ(failures[c], 0) << "client " << c;
  auto got = Fetch(owner, "Doodle", doodle);
  // Compared as text, so that the number's type counts too: plays must remain an integer, and the
  // rate below must remain a double with its ".0".
  EXPECT_EQ(got["plays"].dump(), "10000");
  EXPECT_EQ(got["rate"].dump(), "5000.0");  // 25 clients x 200 x 1.0
  EXPECT_EQ(got["seen"].size(), kClients + 1u);
  // Each answer tells the count right after its own increment: every count once.
  std::vector<std::int64_t> all;
  for (const auto& counts : answered) all.insert(all.end(), counts.begin(), counts.end());
  // Sorted, the answers must read 1, 2, 3 up to 10000. Two clients that were told the same total
  // would break the row at that place, as would the -1 of an answer without plays.
  std::sort(all.begin(), all.end());
  ASSERT_EQ(all.size(), static_cast<std::size_t>(kClients * kEach));
  for (std::size_t i = 0; i < all.size(); ++i)
    ASSERT_EQ(all[i], static_cast<std::int64_t>(i + 1)) << "count " << i + 1;
}

TEST_P(BackendConcurrency, AcknowledgedWritesSurviveKillNine) {
  auto owner = SignUp("owner");
  std::vector<std::string> ids;
  for (int i = 0; i < 200; ++i) ids.push_back(Create(owner, "Doodle", json{{"i", i}, {"plays", 0}}));
  for (int i = 0; i < 200; ++i) {
    // Record i is raised by i, so each one has its own expected value and a mix-up between records
    // would show as well as a loss.
    ASSERT_EQ(owner.http
                  ->Put("/parse/classes/Doodle/" + ids[i], json{{"plays", {{"__op", "Increment"}, {"amount", i}}}})
                  .status,
              200);
  }
  // Comes right after the last acknowledged write, and the signal cannot be caught, so the server
  // gets no chance to store anything on its way out.
  server->Kill();
  ASSERT_TRUE(server->Restart());
  HttpClient http(server->Port());
  http.SetHeader("X-Parse-Application-Id", "quibbo-test");
  http.SetHeader("X-Parse-Session-Token", owner.token);  // sessions survive too
  for (int i = 0; i < 200; ++i) {
    auto reply = http.Get("/parse/classes/Doodle/" + ids[i]);
    ASSERT_EQ(reply.status, 200) << i << " " << reply.body;
    EXPECT_EQ(reply.Json()["plays"], i) << i;
  }
  // The total rules out extra records, which reading the known ids one by one would not reveal.
  auto count = http.Get("/parse/classes/Doodle?count=1&limit=0");
  EXPECT_EQ(count.Json()["count"], 200);
}

INSTANTIATE_TEST_SUITE_P(Storages, BackendConcurrency,
                         ::testing::Values(StorageKind::Sqlite, StorageKind::Postgres), StorageName);

}  // namespace
}  // namespace quibbo::testing
