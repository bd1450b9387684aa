// Failed log-ins are limited per user name and per client address on both
// storages: beyond the limit a log-in is refused with 155 (HTTP 429 and
// Retry-After) before any password is checked, the right one included.
#include "backend_fixture.h"

namespace quibbo::testing {
namespace {

using nlohmann::json;

class BackendLoginLimits : public BackendTest {
 protected:
  std::vector<std::string> ExtraArgs() const override {
    return {"--login-failures-per-name", "3", "--login-failures-per-address", "5", "--login-failure-window", "600"};
  }
};

TEST_P(BackendLoginLimits, FailedLogInsAreLimitedPerNameAndPerAddress) {
  for (const char* name : {"alice", "bob", "carol"}) SignUp(name, std::string("pw-") + name);
  struct Attempt {
    std::string name;
    bool rightPassword;
    int code;  // 0: logged in
  };
  // One sequence from one address: alice's name locks after three failures,
  // the address after five, whoever's name is tried.
  const std::vector<Attempt> attempts = {
      {"alice", false, 101},  {"alice", false, 101},
      {"alice", false, 101},  {"alice", true, 155},  // her name is locked, even with the right password
      {"alice", false, 155},                         // and a locked try does not count
      {"bob", true, 0},                              // another name from the same address is not
      {"nobody", false, 101}, {"bob", false, 101},   // five failures from this address
      {"carol", true, 155},                          // the address is locked now
      {"bob", true, 155},
  };
  auto http = Anonymous();
  for (std::size_t i = 0; i < attempts.size(); ++i) {
    const auto& a = attempts[i];
    auto reply = http->Post("/parse/login",
                            json{{"username", a.name}, {"password", a.rightPassword ? "pw-" + a.name : "wrong"}});
    int code = reply.status == 200 ? 0 : reply.Json().value("code", -1);
    EXPECT_EQ(code, a.code) << "attempt " << i << ": " << a.name << " " << reply.body;
    if (a.code == 155) {
      EXPECT_EQ(reply.status, 429) << "attempt " << i;
      EXPECT_EQ(reply.Json().value("error", ""), "request limit exceeded");
      int retryAfter = std::atoi(reply.headers["retry-after"].c_str());
      EXPECT_GT(retryAfter, 0) << "attempt " << i;
      EXPECT_LE(retryAfter, 600) << "attempt " << i;
    }
  }
  // The GET form of a log-in is limited the same way.
  auto get = http->Get("/parse/login?username=carol&password=pw-carol");
  EXPECT_EQ(get.Json().value("code", -1), 155) << get.body;
  // Signed-in requests and sign-ups go on.
  auto dave = SignUp("dave");
  EXPECT_EQ(dave.http->Get("/parse/users/me").status, 200);
}

INSTANTIATE_TEST_SUITE_P(Storages, BackendLoginLimits,
                         ::testing::Values(StorageKind::Sqlite, StorageKind::Postgres), StorageName);

}  // namespace
}  // namespace quibbo::testing
