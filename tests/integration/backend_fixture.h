// What the backend's integration tests share: a real quibbo-server on either
// storage (SQLite in its data folder, or a fresh database of the test run's
// PostgreSQL cluster), and helpers that speak the backend's HTTP API.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/http_client.h"
#include "support/postgres_cluster.h"
#include "support/server_process.h"

namespace quibbo::testing {

enum class StorageKind { Sqlite, Postgres };

inline std::string StorageName(const ::testing::TestParamInfo<StorageKind>& info) {
  return info.param == StorageKind::Sqlite ? "Sqlite" : "Postgres";
}

// A signed-up user with its own connection.
struct TestUser {
  std::string id;
  std::string name;
  std::string token;
  std::unique_ptr<HttpClient> http;
};

class BackendTest : public ::testing::TestWithParam<StorageKind> {
 protected:
  void SetUp() override {
    std::vector<std::string> args = {"--password-iterations", "10000", "--app-id", "quibbo-test"};
    for (auto& arg : ExtraArgs()) args.push_back(std::move(arg));
    if (GetParam() == StorageKind::Postgres) {
      auto& cluster = PostgresCluster::Shared();
      ASSERT_EQ(cluster.Error(), "");
      dbUri = cluster.NewDatabase();
      args.push_back("--db");
      args.push_back(dbUri);
    }
    server = std::make_unique<ServerProcess>(args);
    ASSERT_TRUE(server->Start());
  }

  // Server options a suite adds to the defaults.
  virtual std::vector<std::string> ExtraArgs() const { return {}; }

  // A client with the application id and no session.
  std::unique_ptr<HttpClient> Anonymous() const {
    auto http = std::make_unique<HttpClient>(server->Port());
    http->SetHeader("X-Parse-Application-Id", "quibbo-test");
    return http;
  }

  TestUser SignUp(const std::string& name, const std::string& password = "pw-12345") {
    TestUser user{"", name, "", Anonymous()};
    auto reply = user.http->Post("/parse/users", nlohmann::json{{"username", name}, {"password", password}});
    EXPECT_EQ(reply.status, 201) << reply.body;
    auto json = reply.Json();
    user.id = json.value("objectId", "");
    user.token = json.value("sessionToken", "");
    user.http->SetHeader("X-Parse-Session-Token", user.token);
    return user;
  }

  // Creates an object as `user`; its object id.
  std::string Create(TestUser& user, const std::string& className, const nlohmann::json& fields) {
    auto reply = user.http->Post("/parse/classes/" + className, fields);
    EXPECT_EQ(reply.status, 201) << reply.body;
    return reply.Json().value("objectId", "");
  }

  nlohmann::json Fetch(TestUser& user, const std::string& className, const std::string& id) {
    auto reply = user.http->Get("/parse/classes/" + className + "/" + id);
    EXPECT_EQ(reply.status, 200) << reply.body;
    return reply.Json();
  }

  // Runs `quibbo-server --grant-moderator NAME` on the same storage.
  int GrantModerator(const std::string& name) {
    std::string cmd = std::string(QUIBBO_SERVER_BIN) + " --data-dir " + server->DataDir() +
                      (dbUri.empty() ? "" : " --db " + dbUri) + " --grant-moderator " + name + " >/dev/null 2>&1";
    return std::system(cmd.c_str());
  }

  std::string dbUri;
  std::unique_ptr<ServerProcess> server;
};

}  // namespace quibbo::testing
