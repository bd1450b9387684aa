// A stop is not held up by storage calls that wait on the database: with
// every I/O thread waiting for a row lock that another client of the database
// holds, SIGTERM still begins the stop, and once the grace period is over the
// waiting statements are cancelled and the server exits.
#include <libpq-fe.h>
#include <sys/wait.h>

#include <thread>

#include "backend_fixture.h"

namespace quibbo::testing {
namespace {

using nlohmann::json;

class BackendStop : public BackendTest {
 protected:
  std::vector<std::string> ExtraArgs() const override { return {"--threads", "2"}; }
};

// Runs one statement on `db`; its error text, empty when it worked.
std::string Sql(PGconn* db, const std::string& sql, const std::vector<std::string>& args = {}) {
  std::vector<const char*> values;
  for (const auto& a : args) values.push_back(a.c_str());
  PGresult* r = PQexecParams(db, sql.c_str(), static_cast<int>(values.size()), nullptr, values.data(), nullptr,
                             nullptr, 0);
  auto status = PQresultStatus(r);
  std::string error = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK ? "" : PQresultErrorMessage(r);
  PQclear(r);
  return error;
}

int LockWaiters(PGconn* db) {
  PGresult* r = PQexec(db,
                       "SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() AND "
                       "wait_event_type = 'Lock'");
  int n = PQresultStatus(r) == PGRES_TUPLES_OK ? std::atoi(PQgetvalue(r, 0, 0)) : -1;
  PQclear(r);
  return n;
}

TEST_P(BackendStop, SigtermEndsAServerWhoseThreadsAllWaitOnTheDatabase) {
  auto owner = SignUp("owner");
  std::string doodle = Create(owner, "Doodle", json{{"title", "locked"}});
  PGconn* holder = PQconnectdb(dbUri.c_str());
  PGconn* watcher = PQconnectdb(dbUri.c_str());
  ASSERT_EQ(PQstatus(holder), CONNECTION_OK) << PQerrorMessage(holder);
  ASSERT_EQ(Sql(holder, "BEGIN"), "");
  ASSERT_EQ(Sql(holder, "SELECT 1 FROM objects WHERE id = $1 FOR UPDATE", {doodle}), "");

  // One update per I/O thread, each waiting for the row lock.
  std::vector<std::thread> writers;
  for (int i = 0; i < 2; ++i) {
    writers.emplace_back([&, i] {
      HttpClient http(server->Port(), std::chrono::seconds(60));
      http.SetHeader("X-Parse-Application-Id", "quibbo-test");
      http.SetHeader("X-Parse-Session-Token", owner.token);
      http.Put("/parse/classes/Doodle/" + doodle, json{{"title", "writer " + std::to_string(i)}});
    });
  }
  int waiting = 0;
  for (int i = 0; i < 600 && (waiting = LockWaiters(watcher)) < 2; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_EQ(waiting, 2) << "the updates never waited for the lock";

  int status = server->Stop();  // SIGTERM, and a failure if it is still running 20 s later
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << server->Output();
  EXPECT_NE(server->Output().find("stopping"), std::string::npos) << server->Output();
  Sql(holder, "ROLLBACK");
  for (auto& t : writers) t.join();
  PQfinish(holder);
  PQfinish(watcher);
}

INSTANTIATE_TEST_SUITE_P(Storages, BackendStop, ::testing::Values(StorageKind::Postgres), StorageName);

}  // namespace
}  // namespace quibbo::testing
