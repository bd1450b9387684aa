// A database written by an older server (the objects table without mirror
// columns, the first doodle indexes) opens in place: its doodles answer the
// quiz and inspection queries in the right order, alongside doodles created
// and counted afterwards, and a second start changes nothing.
#include <libpq-fe.h>
#include <sqlite3.h>

#include "backend_fixture.h"

namespace quibbo::testing {
namespace {

using nlohmann::json;

// seq and the sort key need no help from the insert: INTEGER PRIMARY KEY makes seq the rowid,
// which SQLite assigns itself, and hot exists only inside data, indexed as an expression.
const char* kOldSqliteSchema = R"sql(
CREATE TABLE objects (seq INTEGER PRIMARY KEY, class TEXT NOT NULL, id TEXT NOT NULL, owner TEXT NOT NULL,
  created_at INTEGER NOT NULL, updated_at INTEGER NOT NULL, data TEXT NOT NULL, UNIQUE (class, id));
CREATE INDEX objects_hot ON objects (class, json_extract(data,'$.hot'));
CREATE INDEX objects_inspect_hot ON objects (class, json_extract(data,'$.inspect'), json_extract(data,'$.hot'));
)sql";

// One INSERT text seeds both storages, so the column names here must match the SQLite table above.
// BIGSERIAL fills seq, and the statistics object is part of what the server meets when it opens
// this database.
const char* kOldPostgresSchema = R"sql(
CREATE TABLE objects (seq BIGSERIAL PRIMARY KEY, class TEXT NOT NULL, id TEXT NOT NULL, owner TEXT NOT NULL,
  created_at BIGINT NOT NULL, updated_at BIGINT NOT NULL, data JSONB NOT NULL, UNIQUE (class, id));
CREATE INDEX objects_hot ON objects (class, (data->'hot'), seq);
CREATE INDEX objects_inspect_hot ON objects (class, (data->'inspect'), (data->'hot'), seq);
CREATE STATISTICS objects_doodle_fields
  ON (jsonb_typeof(data->'ver')), (data->'ver'), (data->'lang'), (data->'theme'), (data->'inspect') FROM objects;
)sql";

// name, hot, ver, lang, theme, inspect: stored as the older server stored them.
const std::vector<std::tuple<std::string, int, double, int, std::string, int>> kOldDoodles = {
    {"a", 5000, 1.0, 0, "ねこ", 0}, {"b", 7000, 1.1, 0, "", 0},    {"c", 6000, 1.2, 1, "いぬ", 3},
    {"d", 7000, 0.9, 0, "", 1},     {"e", 100, 1.0, 0, "とり", 0},
};

std::vector<std::string> OldRows() {
  std::vector<std::string> rows;
  int n = 0;
  // The row number supplies both the id and the times, so the third doodle, "c", becomes 'old2'
  // created and updated at 1002.
  for (const auto& [name, hot, ver, lang, theme, inspect] : kOldDoodles) {
    json data = {{"name", name}, {"hot", hot},     {"ver", ver},
                 {"lang", lang}, {"theme", theme}, {"inspect", inspect}};
    // The JSON text goes between single quotes as it is, so names and themes in kOldDoodles must
    // not contain an apostrophe.
    rows.push_back("('Doodle', 'old" + std::to_string(n) + "', 'someone', " + std::to_string(1000 + n) + ", " +
                   std::to_string(1000 + n) + ", '" + data.dump() + "')");
    ++n;
  }
  return rows;
}

std::string OldInsert() {
  std::string sql = "INSERT INTO objects (class, id, owner, created_at, updated_at, data) VALUES ";
  auto rows = OldRows();
  // The rows keep the order of kOldDoodles, so "d" gets a later seq than "b". Both have hot 7000,
  // and the expected lists put the later one first.
  for (std::size_t i = 0; i < rows.size(); ++i) sql += (i ? ", " : "") + rows[i];
  return sql + ";";
}

// Fills the storage with the old tables before any server runs, so the server's first start in
// SetUp is the upgrade under test.
class BackendUpgrade : public ::testing::TestWithParam<StorageKind> {
 protected:
  void SetUp() override {
    std::vector<std::string> args = {"--password-iterations", "10000", "--app-id", "quibbo-test"};
    std::string seed = std::string(GetParam() == StorageKind::Sqlite ? kOldSqliteSchema : kOldPostgresSchema) +
                       OldInsert();
    if (GetParam() == StorageKind::Postgres) {
      auto& cluster = PostgresCluster::Shared();
      ASSERT_EQ(cluster.Error(), "");
      std::string uri = cluster.NewDatabase();
      PGconn* db = PQconnectdb(uri.c_str());
      // PQexec runs the whole string in one transaction and returns the last result. A failing
      // statement ends the string, so PGRES_COMMAND_OK here covers the tables, the indexes and the
      // rows.
      PGresult* r = PQexec(db, seed.c_str());
      ASSERT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << PQresultErrorMessage(r);
      PQclear(r);
      PQfinish(db);
      args.push_back("--db");
      args.push_back(uri);
    } else {
      sqlite3* db = nullptr;
      ASSERT_EQ(sqlite3_open(dir.File("backend.db").c_str(), &db), SQLITE_OK);
      ASSERT_EQ(sqlite3_exec(db, seed.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
      // Closed before the server starts, so the server opens the file with no other connection on
      // it.
      sqlite3_close(db);
    }
    server = std::make_unique<ServerProcess>(args, dir.Path());
    ASSERT_TRUE(server->Start());
  }

  void SignUp() {
    http = std::make_unique<HttpClient>(server->Port());
    http->SetHeader("X-Parse-Application-Id", "quibbo-test");
    auto reply = http->Post("/parse/users", json{{"username", "carol"}, {"password", "pw-12345"}});
    ASSERT_EQ(reply.status, 201) << reply.body;
    // The headers stay on http, so each later call in the test is made as carol.
    http->SetHeader("X-Parse-Session-Token", reply.Json().value("sessionToken", ""));
  }

  std::vector<std::string> Names(const json& where) {
    auto reply = http->Get("/parse/classes/Doodle?order=-hot&limit=20&where=" + UrlEncode(where.dump()));
    EXPECT_EQ(reply.status, 200) << where.dump() << " -> " << reply.body;
    std::vector<std::string> names;
    json body = reply.Json();
    // A refused query has no results; body["results"] is then null, the loop does nothing, and the
    // failed status check above carries the reason.
    for (const auto& r : body["results"]) names.push_back(r.value("name", "?"));
    return names;
  }

  void ExpectOrders(const std::vector<std::string>& solo, const std::vector<std::string>& free,
                    const std::vector<std::string>& inspection) {
    // Version at most 1.1 and language not 1 drop only "c" (1.2, language 1). The second query
    // keeps those with an empty theme, and the third ignores version and language and asks only
    // for inspect 0.
    EXPECT_EQ(Names({{"ver", {{"$lte", 1.1}}}, {"lang", {{"$ne", 1}}}}), solo);
    EXPECT_EQ(Names({{"ver", {{"$lte", 1.1}}}, {"lang", {{"$ne", 1}}}, {"theme", ""}}), free);
    EXPECT_EQ(Names({{"inspect", 0}}), inspection);
  }

  // Members are destroyed in reverse order, so the client and the server go before the folder that
  // holds the database.
  TempDir dir;
  std::unique_ptr<ServerProcess> server;
  std::unique_ptr<HttpClient> http;
};

TEST_P(BackendUpgrade, OlderDoodlesRankWithNewOnesAndAgainAfterARestart) {
  ASSERT_NO_FATAL_FAILURE(SignUp());
  // By hot: d and b at 7000, a at 5000, e at 100. "d" has inspect 1, so it is missing from the
  // third list.
  ExpectOrders({"d", "b", "a", "e"}, {"d", "b"}, {"b", "a", "e"});

  auto created =
      http->Post("/parse/classes/Doodle",
                 json{{"name", "n"}, {"hot", 6500}, {"ver", 1.0}, {"lang", 0}, {"theme", ""}, {"inspect", 0}});
  ASSERT_EQ(created.status, 201) << created.body;
  std::string id = created.Json().value("objectId", "");
  // With 6500 the new doodle lands between the old ones at 7000 and 5000, which shows that old and
  // new rows are ranked by the same value.
  ExpectOrders({"d", "b", "n", "a", "e"}, {"d", "b", "n"}, {"b", "n", "a", "e"});

  // Counting moves it to the top of every ranking it is in.
  auto counted = http->Put("/parse/classes/Doodle/" + id, json{{"hot", {{"__op", "Increment"}, {"amount", 1000}}}});
  ASSERT_EQ(counted.status, 200) << counted.body;
  EXPECT_EQ(counted.Json()["hot"], 7500);
  ExpectOrders({"n", "d", "b", "a", "e"}, {"n", "d", "b"}, {"n", "b", "a", "e"});

  // The second start meets an already upgraded storage. The same http client goes on afterwards,
  // so its port and carol's session have to survive the restart too.
  ASSERT_TRUE(server->Restart());
  ExpectOrders({"n", "d", "b", "a", "e"}, {"n", "d", "b"}, {"n", "b", "a", "e"});
}

INSTANTIATE_TEST_SUITE_P(Storages, BackendUpgrade, ::testing::Values(StorageKind::Sqlite, StorageKind::Postgres),
                         StorageName);

}  // namespace
}  // namespace quibbo::testing
