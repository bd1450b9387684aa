// The game's backend client against the real server: completions arrive only
// through Dispatch on the calling thread; objects, pending operations,
// queries, users and errors as the game's records use them.
#include "net/backend/backend_client.h"

#include <gtest/gtest.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <chrono>
#include <thread>

#include "support/server_process.h"

namespace quibbo::testing {
namespace {

using namespace net::backend;
using nlohmann::json;

class BackendClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.Start());
    // The port goes into the configuration once, here. A test that starts a server again builds a
    // new client for it, as two tests below do.
    client = std::make_unique<BackendClient>(
        BackendConfig{"127.0.0.1", server.Port(), "quibbo", std::chrono::seconds(10)});
  }

  // Dispatches until the call completes, as frames would; bounded.
  std::optional<BackendError> Wait(const std::function<void(BackendClient::Done)>& start) {
    bool finished = false;
    std::optional<BackendError> result;
    start([&](const std::optional<BackendError>& e) {
      // Checked in the completion itself, so every call made through Wait also tests that
      // completions stay on the test's thread.
      EXPECT_EQ(std::this_thread::get_id(), mainThread);
      finished = true;
      result = e;
    });
    // 2000 rounds of 5 ms give the 10 s named in the message.
    for (int frame = 0; frame < 2000 && !finished; ++frame) {
      client->Dispatch();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(finished) << "no completion within 10 s";
    // Empty means success, but it is also what is left when no completion came, which is why the
    // check above has to report that case.
    return result;
  }

  // The password is "pw" for every user made here; the lifecycle test logs in with it again.
  void SignUp(const std::string& name) {
    auto error = Wait([&](auto done) { client->SignUp(name, "pw", done); });
    ASSERT_FALSE(error) << error->message;
  }

  // Declared before the client, so it is destroyed after it and the client never outlives the
  // server object it was set up for.
  ServerProcess server{{"--password-iterations", "10000"}};
  std::unique_ptr<BackendClient> client;
  std::thread::id mainThread = std::this_thread::get_id();
};

// A session that has expired is refused with 209; the client logs in again
// with the session's credentials and the save, fetch or query goes through.
TEST_F(BackendClientTest, AnExpiredSessionLogsInAgainByItself) {
  // Works on the data directory of the fixture's server, but with sessions that last one second.
  // The fixture's server is stopped before this one starts, so the two never run on the directory
  // together.
  ServerProcess shortSessions({"--password-iterations", "10000", "--session-lifetime", "1"}, server.DataDir());
  server.Stop();
  ASSERT_TRUE(shortSessions.Start());
  client = std::make_unique<BackendClient>(
      BackendConfig{"127.0.0.1", shortSessions.Port(), "quibbo", std::chrono::seconds(10)});
  SignUp("expiring");
  auto artist = std::make_shared<BackendObject>("Artist");
  artist->Set("plays", std::int64_t{0});
  ASSERT_FALSE(Wait([&](auto done) { client->Save(artist, done); }));
  // Each kind of call meets an expired session of its own: the wait at the top of the loop
  // outlasts the session that the previous step's login opened.
  for (const char* step : {"save", "fetch", "query"}) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));  // past the session's lifetime
    std::optional<BackendError> error;
    if (std::string(step) == "save") {
      artist->Increment("plays", std::int64_t{1});
      error = Wait([&](auto done) { client->Save(artist, done); });
    } else if (std::string(step) == "fetch") {
      error = Wait([&](auto done) { client->Fetch(artist, done); });
    } else {
      // Find reports the error along with its results, so a small adapter passes only the error
      // on. It holds done by value because it runs after this lambda has returned.
      error = Wait(
          [&](auto done) { client->Find(BackendQuery("Artist"), [done](const auto& e, auto, auto) { done(e); }); });
    }
    EXPECT_FALSE(error) << step << ": " << (error ? error->message : "");
  }
  // The fetch step has reread the record since the save, so this is the server's count. 0 plus one
  // increment gives 1: the refused attempt and its repeat together counted once.
  EXPECT_EQ(artist->GetInt("plays"), 1);
}

TEST_F(BackendClientTest, CompletionsRunOnlyInDispatch) {
  bool ran = false;
  // Nobody is logged in, and even so the completion must wait for Dispatch and not run inside the
  // call.
  client->LogOut([&](const auto&) { ran = true; });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(ran);
  // A call stays in flight until its completion has run, not just until its answer is there.
  // Dispatch then returns how many completions it ran.
  EXPECT_EQ(client->InFlight(), 1);
  EXPECT_EQ(client->Dispatch(), 1);
  EXPECT_TRUE(ran);
  EXPECT_EQ(client->InFlight(), 0);
}

TEST_F(BackendClientTest, ObjectsWithPendingOperationsSaveAndFetch) {
  SignUp("0123456789abcdef0123456789abcdef");
  auto artist = std::make_shared<BackendObject>("Artist");
  artist->SetString("nickName", "");
  artist->SetInt("plays", 0);
  artist->SetDouble("correctRate", 0.001);
  artist->Set("playList", json::array({"0"}));
  ASSERT_FALSE(Wait([&](auto done) { client->Save(artist, done); }));
  // The save turned the new object into a stored one by filling in its id and creation time; the
  // later saves update that record.
  ASSERT_FALSE(artist->IsNew());
  EXPECT_FALSE(artist->CreatedAt().empty());

  artist->Increment("plays", std::int64_t{1});
  artist->Increment("plays", std::int64_t{2});  // accumulates into one operation
  artist->AddUnique("playList", "d1");
  artist->AddUnique("playList", "d1");
  artist->SetDouble("correctRate", 0.5);
  // Reads already include the pending operations: 0 from the first save plus 1 plus 2, before
  // anything is sent.
  EXPECT_EQ(artist->GetInt("plays"), 3);
  // What is sent is one increment by 3, not the value 3, so counts made by others in the meantime
  // are kept.
  EXPECT_EQ(artist->PendingBody()["plays"], json({{"__op", "Increment"}, {"amount", 3}}));
  ASSERT_FALSE(Wait([&](auto done) { client->Save(artist, done); }));
  EXPECT_FALSE(artist->HasPendingChanges());

  // A second object that knows only the id. Its values can come from the server alone, not from
  // what the first object holds locally.
  auto again = std::make_shared<BackendObject>("Artist", artist->ObjectId());
  ASSERT_FALSE(Wait([&](auto done) { client->Fetch(again, done); }));
  EXPECT_EQ(again->GetInt("plays"), 3);
  EXPECT_EQ(again->GetDouble("correctRate"), 0.5);
  // d1 was added twice but is stored once.
  EXPECT_EQ(again->GetStrings("playList"), (std::vector<std::string>{"0", "d1"}));
  EXPECT_EQ(again->GetString("nickName"), "");
  EXPECT_FALSE(again->GetInt("correctRate"));  // a double is not an integer

  // The link from the user, then a doodle with stroke words and its author included.
  auto user = client->CurrentUser();
  ASSERT_NE(user, nullptr);
  // A pointer refers to the other object by its id, so the artist has to be saved before it is
  // linked.
  user->SetPointer("_artistObj", *artist);
  ASSERT_FALSE(Wait([&](auto done) { client->Save(user, done); }));
  auto doodle = std::make_shared<BackendObject>("Doodle");
  doodle->SetPointer("artistObj", *artist);
  // A negative number and the largest 32-bit signed value must come back unchanged.
  doodle->Set("dataList", json::array({1003, -5, 2147483647}));
  doodle->SetInt("hot", 5000);
  ASSERT_FALSE(Wait([&](auto done) { client->Save(doodle, done); }));
  auto fetched = std::make_shared<BackendObject>("Doodle", doodle->ObjectId());
  // The include list brings the author's own fields along, so plays can be read from it below
  // without fetching the artist separately.
  ASSERT_FALSE(Wait([&](auto done) { client->Fetch(fetched, done, {"artistObj"}); }));
  EXPECT_EQ(fetched->GetInts("dataList"), (std::vector<std::int64_t>{1003, -5, 2147483647}));
  auto author = fetched->GetObject("artistObj");
  ASSERT_NE(author, nullptr);
  EXPECT_EQ(author->ObjectId(), artist->ObjectId());
  EXPECT_EQ(author->GetInt("plays"), 3);

  ASSERT_FALSE(Wait([&](auto done) { client->Delete(doodle, done); }));
  // The local object still has its id and data, yet the server no longer knows the record.
  auto error = Wait([&](auto done) { client->Fetch(fetched, done); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->code, BackendError::kObjectNotFound);
}

TEST_F(BackendClientTest, QueryBuilderFindsIncludesAndPages) {
  SignUp("finder");
  auto artist = std::make_shared<BackendObject>("Artist");
  artist->SetString("nickName", "えかき");
  ASSERT_FALSE(Wait([&](auto done) { client->Save(artist, done); }));
  // The doodles get hot 0, 100, 200, 300 and 400. The one with 400 drops out by its ver of 2.0 and
  // the one with 100 by its lang of 1, which leaves 300, 200 and 0 in descending order.
  for (int i = 0; i < 5; ++i) {
    auto d = std::make_shared<BackendObject>("Doodle");
    d->SetInt("hot", 100 * i);
    d->SetDouble("ver", i < 4 ? 1.0 : 2.0);
    d->SetInt("lang", i == 1 ? 1 : 0);
    d->SetPointer("artistObj", *artist);
    ASSERT_FALSE(Wait([&](auto done) { client->Save(d, done); }));
  }
  BackendQuery query("Doodle");
  query.LessThanOrEqualTo("ver", 1.0)
      .NotEqualTo("lang", 1)
      .OrderByDescending("hot")
      .Limit(2)
      .Skip(0)
      .Include("artistObj");
  std::vector<std::int64_t> hots;
  for (int page = 0; page < 3; ++page) {
    // Each call replaces the previous skip, giving 0, 2 and 4. The pages hold 300 and 200, then 0,
    // then nothing: a page past the end is empty and no error.
    query.Skip(page * 2);
    std::vector<std::shared_ptr<BackendObject>> results;
    auto error = Wait([&](auto done) {
      client->Find(query, [&, done](const auto& e, auto found, auto) {
        results = std::move(found);
        done(e);
      });
    });
    ASSERT_FALSE(error) << error->message;
    for (const auto& r : results) {
      hots.push_back(*r->GetInt("hot"));
      EXPECT_EQ(r->GetObject("artistObj")->GetString("nickName"), "えかき");
    }
  }
  EXPECT_EQ(hots, (std::vector<std::int64_t>{300, 200, 0}));
}

TEST_F(BackendClientTest, UserSessionLifecycleAndErrors) {
  SignUp("player");
  EXPECT_EQ(client->CurrentUser()->GetString("username"), "player");
  ASSERT_FALSE(Wait([&](auto done) { client->LogOut(done); }));
  EXPECT_EQ(client->CurrentUser(), nullptr);
  auto wrong = Wait([&](auto done) { client->LogIn("player", "nope", done); });
  ASSERT_TRUE(wrong);
  // A wrong password is reported with the code for an object that was not found.
  EXPECT_EQ(wrong->code, BackendError::kObjectNotFound);
  ASSERT_FALSE(Wait([&](auto done) { client->LogIn("player", "pw", done); }));
  EXPECT_FALSE(client->CurrentUser()->ObjectId().empty());
  auto taken = Wait([&](auto done) { client->SignUp("player", "pw", done); });
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->code, 202);

  // A failed save keeps its pending changes for the retry.
  auto thing = std::make_shared<BackendObject>("Thing");
  thing->SetInt("n", 1);
  ASSERT_FALSE(Wait([&](auto done) { client->Save(thing, done); }));
  // The record is stored already, so the failed save below leaves both an increment and a plain
  // value pending.
  thing->Increment("n", std::int64_t{1});
  thing->SetString("n2", "x");
  server.Stop();
  auto down = Wait([&](auto done) { client->Save(thing, done); });
  ASSERT_TRUE(down);
  // With the server stopped, the connection fails at once and is told apart from a server that
  // does not answer, which is a timeout.
  EXPECT_EQ(down->code, BackendError::kConnectionFailed);
  EXPECT_TRUE(thing->HasPendingChanges());
  ASSERT_TRUE(server.Start());
  client = std::make_unique<BackendClient>(
      BackendConfig{"127.0.0.1", server.Port(), "quibbo", std::chrono::seconds(10)});
}

TEST(BackendClientTimeout, ASilentServerIsATimeout) {
  // A listening socket that never answers.
  boost::asio::io_context io;
  // Port 0 lets the system pick a free one. The system completes connections to a listening socket
  // even when nobody accepts them, so the client connects and then waits for an answer that never
  // comes.
  boost::asio::ip::tcp::acceptor silent(io, {boost::asio::ip::make_address("127.0.0.1"), 0});
  BackendClient client({"127.0.0.1", silent.local_endpoint().port(), "quibbo", std::chrono::milliseconds(200)});
  std::optional<BackendError> error;
  bool finished = false;
  client.LogIn("a", "b", [&](const auto& e) {
    error = e;
    finished = true;
  });
  // Up to 5 s of dispatching, far more than the 200 ms after which the client has to give up by
  // itself.
  for (int frame = 0; frame < 1000 && !finished; ++frame) {
    client.Dispatch();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(finished);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->code, BackendError::kTimeout);
}

}  // namespace
}  // namespace quibbo::testing
