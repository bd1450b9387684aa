// POST /parse/batch on both storages: each request is answered as it would
// be on its own, in order, and none undoes another.
#include "backend_fixture.h"

namespace quibbo::testing {
namespace {

using nlohmann::json;

using BackendBatch = BackendTest;

// Builds one element of a batch. The body defaults to an empty object, and a GET carries its query
// parameters there too, as the where and count below show.
json Entry(const std::string& method, const std::string& path, json body = json::object()) {
  return {{"method", method}, {"path", path}, {"body", std::move(body)}};
}

TEST_P(BackendBatch, EachRequestIsAnsweredAsOnItsOwn) {
  auto owner = SignUp("owner");
  auto other = SignUp("other");
  std::string doodle = Create(owner, "Doodle", {{"title", "ねこ"}, {"plays", 0}});
  // Results are matched to requests by position, so adding or moving an entry shifts the indexes
  // checked below. The order also matters for the content: the GET with hot 7 looks for the doodle
  // that the first entry creates.
  json requests = json::array({
      Entry("POST", "/parse/classes/Doodle", {{"title", "いぬ"}, {"hot", 7}}),
      Entry("PUT", "/parse/classes/Doodle/" + doodle, {{"title", "とり"}}),  // not the caller's record
      Entry("PUT", "/parse/classes/Doodle/" + doodle, {{"plays", {{"__op", "Increment"}, {"amount", 1}}}}),
      Entry("POST", "/parse/classes/Doodle", {{"bad-name", 1}}),
      Entry("GET", "/parse/classes/Doodle", {{"where", {{"hot", 7}}}, {"count", 1}}),
      Entry("GET", "/parse/classes/Doodle/nosuch"),
      Entry("POST", "/parse/batch", {{"requests", json::array()}}),
      Entry("GET", "/config"),
      Entry("PATCH", "/parse/classes/Doodle"),
      json("not an object"),
  });
  // Sent by the player who does not own the doodle, so changing its title must fail while counting
  // a play on it must pass.
  auto reply = other.http->Post("/parse/batch", json{{"requests", requests}});
  // The batch itself succeeds even though most of its entries fail; their errors are found only
  // inside the list.
  ASSERT_EQ(reply.status, 200) << reply.body;
  json results = reply.Json();
  // Fatal, because the checks below index into the list and would otherwise read entries that were
  // never answered.
  ASSERT_EQ(results.size(), requests.size()) << results.dump();

  EXPECT_TRUE(results[0]["success"].contains("objectId")) << results[0];
  EXPECT_EQ(results[1]["error"]["code"], 119) << results[1];
  // The doodle was created with plays 0, so the answer already holds the new total of 1. The
  // refused entry just before it did not stop this one.
  EXPECT_EQ(results[2]["success"]["plays"], 1) << results[2];
  EXPECT_EQ(results[3]["error"]["code"], 105) << results[3];
  // Only the first entry's doodle has hot 7. A count of 1 therefore shows that an entry sees what
  // an earlier one in the same batch has written.
  EXPECT_EQ(results[4]["success"]["count"], 1) << results[4];
  EXPECT_EQ(results[5]["error"]["code"], 101) << results[5];
  // Entries 6 to 9 cannot run inside a batch at all: a nested batch, a path outside the batch's
  // reach, a PATCH and an element that is no object. Each gets 107 in its own slot.
  for (std::size_t i = 6; i < results.size(); ++i) {
    EXPECT_EQ(results[i]["error"]["code"], 107) << i << " " << results[i];
    EXPECT_TRUE(results[i]["error"]["error"].is_string()) << results[i];
  }
  // No transaction: what succeeded stays, what was refused changed nothing.
  auto stored = Fetch(owner, "Doodle", doodle);
  EXPECT_EQ(stored["title"], "ねこ");
  EXPECT_EQ(stored["plays"], 1);
}

TEST_P(BackendBatch, RefusedWholeAsAnyRequestWouldBe) {
  auto user = SignUp("player");
  // A batch that is valid as it stands. When it is refused below, the reason is what was added or
  // left out around it: the transaction flag, the application id or the session.
  json one = json::array({Entry("POST", "/parse/classes/Doodle", {{"title", "x"}})});
  struct Case {
    const char* name;
    json body;
    int status;
    int code;
  };
  json tooMany = json::array();
  // 51 entries are one more than the default limit of 50, and nothing is wrong with any of them
  // but their number.
  for (int i = 0; i < 51; ++i) tooMany.push_back(Entry("POST", "/parse/classes/Doodle", {{"n", i}}));
  const std::vector<Case> cases = {
      {"more than the limit", {{"requests", tooMany}}, 400, 107},
      {"no list", {{"requests", "x"}}, 400, 107},
      {"a transaction", {{"requests", one}, {"transaction", true}}, 400, 107},
  };
  for (const auto& c : cases) {
    auto reply = user.http->Post("/parse/batch", c.body);
    EXPECT_EQ(reply.status, c.status) << c.name << ": " << reply.body;
    EXPECT_EQ(reply.Json().value("code", 0), c.code) << c.name << ": " << reply.body;
  }
  // The message has to name the limit, so that a caller can tell how far to split its batch.
  EXPECT_NE(user.http->Post("/parse/batch", json{{"requests", tooMany}}).body.find("at most 50"),
            std::string::npos);

  auto stranger = Anonymous();
  // A wrong application id refuses the batch as a whole with 403, unlike the missing session
  // below, which gives 200 with error 206 in the entry.
  stranger->SetHeader("X-Parse-Application-Id", "another-app");
  EXPECT_EQ(stranger->Post("/parse/batch", json{{"requests", one}}).status, 403);

  // Without a session each request is refused on its own, as it would be alone.
  auto anonymous = Anonymous()->Post("/parse/batch", json{{"requests", one}});
  ASSERT_EQ(anonymous.status, 200) << anonymous.body;
  EXPECT_EQ(anonymous.Json()[0]["error"]["code"], 206) << anonymous.body;
  // After all these refusals no Doodle may exist; a batch that ran in part before being refused
  // would show here. The default of -1 keeps a reply without a count from passing as 0.
  auto found = user.http->Get("/parse/classes/Doodle?count=1&limit=0");
  EXPECT_EQ(found.Json().value("count", -1), 0) << found.body;
}

TEST_P(BackendBatch, SignsUpAndLogsInLikeSingleRequests) {
  // The second entry repeats the first exactly. It gets 202 because the name was taken a moment
  // earlier in the same batch, so the entries cannot have been checked up front against the state
  // before it.
  json requests = json::array({
      Entry("POST", "/parse/users", {{"username", "batched"}, {"password", "pw-12345"}}),
      Entry("POST", "/parse/users", {{"username", "batched"}, {"password", "pw-12345"}}),
      Entry("POST", "/parse/login", {{"username", "batched"}, {"password", "wrong"}}),
  });
  // Sent without a session, since signing up and logging in are what produce one.
  auto reply = Anonymous()->Post("/parse/batch", json{{"requests", requests}});
  ASSERT_EQ(reply.status, 200) << reply.body;
  json results = reply.Json();
  ASSERT_EQ(results.size(), 3u) << reply.body;
  EXPECT_TRUE(results[0]["success"].contains("sessionToken")) << results[0];
  EXPECT_EQ(results[1]["error"]["code"], 202) << results[1];
  // A wrong password gives 101, the code a missing object gets too.
  EXPECT_EQ(results[2]["error"]["code"], 101) << results[2];
}

INSTANTIATE_TEST_SUITE_P(Storages, BackendBatch, ::testing::Values(StorageKind::Sqlite, StorageKind::Postgres),
                         StorageName);

// --batch-limit is the bound: a batch of exactly that many runs, one more is
// refused whole and creates nothing.
class BackendBatchLimit : public BackendTest {
 protected:
  // A limit of 3 instead of 50 keeps the batches small and shows that the setting, not a fixed
  // number, is in force.
  std::vector<std::string> ExtraArgs() const override { return {"--batch-limit", "3"}; }
};

TEST_P(BackendBatchLimit, TheSettingBoundsEachBatch) {
  auto user = SignUp("player");
  json requests = json::array();
  for (int i = 0; i < 3; ++i) requests.push_back(Entry("POST", "/parse/classes/Doodle", {{"n", i}}));
  auto atLimit = user.http->Post("/parse/batch", json{{"requests", requests}});
  ASSERT_EQ(atLimit.status, 200) << atLimit.body;
  // The status alone would not do, since a batch answers 200 even when its entries fail.
  for (const auto& result : atLimit.Json()) EXPECT_TRUE(result.contains("success")) << atLimit.body;

  // The fourth entry is as valid as the other three, so only the size can be the reason for the
  // refusal.
  requests.push_back(Entry("POST", "/parse/classes/Doodle", {{"n", 3}}));
  auto over = user.http->Post("/parse/batch", json{{"requests", requests}});
  EXPECT_EQ(over.status, 400) << over.body;
  EXPECT_EQ(over.Json().value("code", 0), 107) << over.body;
  EXPECT_NE(over.body.find("at most 3"), std::string::npos) << over.body;
  // The three doodles come from the first batch. Had the refused one run up to the limit before
  // stopping, the count would be 6.
  auto found = user.http->Get("/parse/classes/Doodle?count=1&limit=0");
  EXPECT_EQ(found.Json().value("count", -1), 3) << found.body;
}

INSTANTIATE_TEST_SUITE_P(Storages, BackendBatchLimit, ::testing::Values(StorageKind::Sqlite, StorageKind::Postgres),
                         StorageName);

}  // namespace
}  // namespace quibbo::testing
