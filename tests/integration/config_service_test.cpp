// GET /config as the real quibbo-server serves it: typed values, ETag and 304,
// reload on edit and on SIGHUP, a broken file keeping the last good values, and
// per-installation and per-address throttling.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <functional>
#include <thread>

#include "net/remote_config/config_value.h"
#include "support/config_file.h"
#include "support/http_client.h"
#include "support/server_process.h"
#include "support/temp_dir.h"

namespace quibbo::testing {
namespace {

using nlohmann::json;

// Drives real server processes through HTTP and checks what they answer as their configuration
// file and their load change. StartServer writes the first values, launches the process and binds
// a client to its port; the tests then rewrite the file, send a signal or repeat fetches, and read
// the effect from the replies. A reload happens in the server's own time, so expected new values
// are polled for. Two tests at the end use no fixture, because one needs a start that fails and
// the other a start without arguments.
constexpr const char* kFirst = R"({"TimeLimit": 60, "RateAdjective": 0.3, "ThemeList": "ネコ,でんしゃ"})";
// Differs from kFirst in each value, so TimeLimit alone tells which file is being served: 60 or
// 90.
constexpr const char* kSecond = R"({"TimeLimit": 90, "RateAdjective": 0.5, "ThemeList": "いぬ,ラーメン"})";

class ConfigServiceTest : public ::testing::Test {
 protected:
  // Starts a server on a config file of ours; `limit` 0 turns throttling off.
  void StartServer(int limit, int windowSeconds = 60, int addressLimit = 20) {
    // The file has to exist before the launch, since a server that cannot load its configuration
    // does not start.
    WriteConfigFile(path, kFirst);
    // On a repeated call the assignment destroys the former ServerProcess before the new one is
    // started.
    server = std::make_unique<ServerProcess>(
        std::vector<std::string>{"--remote-config", path, "--config-fetch-limit", std::to_string(limit),
                                 "--config-fetch-window", std::to_string(windowSeconds),
                                 "--config-address-fetch-limit", std::to_string(addressLimit)});
    ASSERT_TRUE(server->Start());
    http = std::make_unique<HttpClient>(server->Port());
  }

  // Gives -1 for a reply other than 200 and for an entry without a value, so a failure cannot pass
  // for one of the limits the tests expect.
  std::int64_t TimeLimitServed() {
    auto reply = http->Get("/config");
    if (reply.status != 200) return -1;
    return reply.Json()["entries"]["TimeLimit"].value("value", -1);
  }

  // Polls (bounded) until the served TimeLimit is `want`; the server reloads on its own.
  bool ServesTimeLimit(std::int64_t want) {
    // Checks before sleeping, so a value already served returns at once; otherwise it gives up
    // after 200 tries, at least 2 seconds. Each try is a fetch that throttling would count, so
    // callers start the server with limit 0.
    for (int i = 0; i < 200; ++i) {
      if (TimeLimitServed() == want) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  // Must stay above `path`, which is initialised from it. Members are destroyed in reverse order,
  // so the client and the server go before the directory.
  TempDir dir;
  std::string path = dir.File("remote-config.json");
  std::unique_ptr<ServerProcess> server;
  std::unique_ptr<HttpClient> http;
};

TEST_F(ConfigServiceTest, ServesEveryKeyWithItsTypeAndAnETag) {
  StartServer(0);
  auto reply = http->Get("/config");
  ASSERT_EQ(reply.status, 200) << reply.error;
  const json body = reply.Json();
  // Compares the whole object, so an additional field in an entry fails as well as a wrong type or
  // value.
  EXPECT_EQ(body["entries"]["TimeLimit"], (json{{"type", "integer"}, {"value", 60}}));
  EXPECT_EQ(body["entries"]["RateAdjective"], (json{{"type", "double"}, {"value", 0.3}}));
  EXPECT_EQ(body["entries"]["ThemeList"], (json{{"type", "string"}, {"value", "ネコ,でんしゃ"}}));
  EXPECT_EQ(body["entries"].size(), 3u);
  const std::string etag = reply.headers["etag"];
  ASSERT_FALSE(etag.empty());
  EXPECT_EQ(body["etag"], etag);
  // Ties the served format to the decoder in net/remote_config: a change to one without the other
  // fails here.
  EXPECT_TRUE(net::remote_config::DecodeFetchBody(reply.body));

  struct Case {
    std::string ifNoneMatch;
    int status;
  };
  // A match is expected for the tag itself, its weak form, a list that contains it and the star.
  // Another tag or an empty value gets the full reply.
  const Case cases[] = {
      {etag, 304}, {"W/" + etag, 304}, {"\"other\", " + etag, 304}, {"*", 304}, {"\"other\"", 200}, {"", 200},
  };
  for (const auto& c : cases) {
    auto conditional = http->Send("GET", "/config", "", {{"If-None-Match", c.ifNoneMatch}});
    EXPECT_EQ(conditional.status, c.status) << "If-None-Match: " << c.ifNoneMatch;
    if (c.status == 304) {
      EXPECT_EQ(conditional.headers["etag"], etag);
      EXPECT_TRUE(conditional.body.empty());
    }
  }
}

TEST_F(ConfigServiceTest, OtherMethodsAndPathsAreRefused) {
  StartServer(0);
  // A known path with the wrong method is 405, a path that merely begins with /config is 404, and
  // a query string does not take part in matching the path.
  EXPECT_EQ(http->Post("/config", std::string("{}")).status, 405);
  EXPECT_EQ(http->Get("/configx").status, 404);
  EXPECT_EQ(http->Get("/config?installation=abc").status, 200);
}

TEST_F(ConfigServiceTest, EditedFileIsServedWithANewTagAndABrokenOneKeepsTheLastGood) {
  StartServer(0);
  auto first = http->Get("/config");
  ASSERT_EQ(first.status, 200);

  WriteConfigFile(path, kSecond);
  ASSERT_TRUE(ServesTimeLimit(90));
  auto second = http->Get("/config");
  EXPECT_NE(second.headers["etag"], first.headers["etag"]);
  // The tag from before the edit no longer matches, so the client gets the new values instead of a
  // 304.
  auto stale = http->Send("GET", "/config", "", {{"If-None-Match", first.headers["etag"]}});
  EXPECT_EQ(stale.status, 200);

  // Cut off after a valid TimeLimit. Serving 120 would mean the readable part had been applied; 90
  // shows the file is taken whole or not at all.
  WriteConfigFile(path, R"({"TimeLimit": 120, "ThemeList": )");
  EXPECT_EQ(TimeLimitServed(), 90);
  EXPECT_EQ(http->Get("/config").headers["etag"], second.headers["etag"]);
  EXPECT_NE(server->Output().find("refused"), std::string::npos) << server->Output();

  // Well-formed JSON this time, but with a boolean value. One unacceptable entry rejects the whole
  // file, and the output names its key.
  WriteConfigFile(path, R"({"TimeLimit": 120, "Flag": true})");
  EXPECT_EQ(TimeLimitServed(), 90);
  EXPECT_NE(server->Output().find("\"Flag\""), std::string::npos) << server->Output();
}

TEST_F(ConfigServiceTest, HangupRereadsAFileWhoseTimeAndSizeDidNotChange) {
  StartServer(0);
  ASSERT_EQ(TimeLimitServed(), 60);
  std::string edited = kFirst;
  // Two digits replace two digits, so the size stays the same; the first "60" in the text is the
  // TimeLimit.
  edited.replace(edited.find("60"), 2, "75");
  ASSERT_TRUE(RewriteKeepingStamp(path, edited));
  // With time and size unchanged the edit goes unnoticed, which proves that the 75 below comes
  // from the signal.
  EXPECT_EQ(TimeLimitServed(), 60);
  ASSERT_EQ(::kill(server->Pid(), SIGHUP), 0);
  EXPECT_TRUE(ServesTimeLimit(75));
  // The default action of SIGHUP ends a process, so still running shows that the server handles
  // it.
  EXPECT_TRUE(server->Running());
}

TEST_F(ConfigServiceTest, ThrottlesEachInstallationAfterTheLimit) {
  // The address limit keeps its default of 20. The test sends 15 fetches in all, so the refusals
  // come from the allowance of 3 and not from the address limit.
  StartServer(3);
  auto now = std::chrono::system_clock::now();
  auto nowMs = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();

  // An empty `header` sends no installation header at all, which leaves the query or the peer
  // address to identify the caller.
  auto fetchAs = [&](const std::string& header, const std::string& target) {
    return http->Send("GET", target, "",
                      header.empty() ? std::map<std::string, std::string>{}
                                     : std::map<std::string, std::string>{{"X-Quibbo-Installation", header}});
  };
  for (int i = 0; i < 3; ++i) EXPECT_EQ(fetchAs("phone-a", "/config").status, 200) << "fetch " << i;
  auto refused = fetchAs("phone-a", "/config");
  ASSERT_EQ(refused.status, 429);
  auto until = net::remote_config::DecodeThrottledBody(refused.body);
  ASSERT_TRUE(until) << refused.body;
  // The body holds an absolute time in milliseconds, while Retry-After counts seconds from now.
  // `nowMs` was taken before the first fetch, so a 60 s window ends near nowMs + 60000; the bounds
  // leave 1 s below that and 60 s above.
  EXPECT_GE(*until, nowMs + 59000);
  EXPECT_LE(*until, nowMs + 120000);
  int retryAfter = std::stoi(refused.headers["retry-after"]);
  EXPECT_GE(retryAfter, 1);
  EXPECT_LE(retryAfter, 60);
  // Conditional fetches count too: the installation is refused before any tag check.
  EXPECT_EQ(http->Send("GET", "/config", "", {{"X-Quibbo-Installation", "phone-a"}, {"If-None-Match", "*"}}).status,
            429);

  // Other installations have their own allowance: by header, by query, by address.
  EXPECT_EQ(fetchAs("phone-b", "/config").status, 200);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(fetchAs("", "/config?installation=phone-c").status, 200);
  EXPECT_EQ(fetchAs("", "/config?installation=phone-c").status, 429);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(fetchAs("", "/config").status, 200);
  EXPECT_EQ(fetchAs("", "/config").status, 429);
  // An id that is not a plain token counts as the peer address, which is used up.
  EXPECT_EQ(fetchAs("bad id!", "/config").status, 429);
}

// The installation id is the client's to choose: an address that names a new
// one for every fetch still meets the per-address limit above it.
TEST_F(ConfigServiceTest, RotatingInstallationIdsMeetThePerAddressLimit) {
  struct Case {
    std::string name;
    std::function<std::string(int)> installation;  // the id of fetch i
    int admitted;                                  // of 30, per installation 3, per address 8
  };
  // With a new id each time, or ids used twice (i / 2 gives 0, 0, 1, 1), no id reaches its own
  // limit of 3, so the address stops them at 8. A single id is stopped at 3, well before the
  // address limit.
  const std::vector<Case> cases = {
      {"a new id every fetch", [](int i) { return "phone-" + std::to_string(i); }, 8},
      {"one id per pair of fetches", [](int i) { return "tablet-" + std::to_string(i / 2); }, 8},
      {"one id", [](int) { return std::string("phone"); }, 3},
  };
  for (const auto& c : cases) {
    StartServer(3, 60, 8);  // a fresh server: the test's one address starts unused
    int admitted = 0;
    for (int i = 0; i < 30; ++i) {
      auto reply = http->Send("GET", "/config", "", {{"X-Quibbo-Installation", c.installation(i)}});
      if (reply.status == 200) ++admitted;
      if (reply.status == 429) {
        EXPECT_FALSE(reply.headers["retry-after"].empty()) << c.name;
      }
    }
    // The count is exact only while all 30 fetches fall within the 60 s window; a renewed
    // allowance would raise it.
    EXPECT_EQ(admitted, c.admitted) << c.name;
  }
}

TEST_F(ConfigServiceTest, AWindowLaterTheInstallationMayFetchAgain) {
  // One fetch per one-second window, so the first two fetches must come within the same second for
  // the refusal to show.
  StartServer(1, 1);
  http->SetHeader("X-Quibbo-Installation", "phone-a");
  ASSERT_EQ(http->Get("/config").status, 200);
  ASSERT_EQ(http->Get("/config").status, 429);
  bool allowed = false;
  // Waits up to about three windows. Polling goes on while refused, so the test also fails if each
  // refused fetch pushed the end of the window further back.
  for (int i = 0; i < 300 && !allowed; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    allowed = http->Get("/config").status == 200;
  }
  EXPECT_TRUE(allowed);
}

// A running server survives a broken file by keeping its last good values; at the start there are
// none, so the launch itself has to fail.
TEST(ConfigServiceStartTest, ABrokenFileStopsTheStartWithAClearMessage) {
  TempDir dir;
  WriteConfigFile(dir.File("bad.json"), "{not json");
  ServerProcess server({"--remote-config", dir.File("bad.json")});
  EXPECT_FALSE(server.Start());
  EXPECT_NE(server.Output().find("cannot load the remote configuration"), std::string::npos) << server.Output();
}

TEST(ConfigServiceStartTest, TheShippedFileIsTheDefault) {
  ServerProcess server;
  ASSERT_TRUE(server.Start());
  HttpClient http(server.Port());
  auto reply = http.Get("/config");
  ASSERT_EQ(reply.status, 200) << reply.error;
  EXPECT_EQ(reply.Json()["entries"]["TimeLimit"]["value"], 60);
  // The Version entry in the shipped file has to equal the version built into the tests, so the
  // two must be raised together.
  EXPECT_EQ(reply.Json()["entries"]["Version"]["value"], QUIBBO_VERSION);
}

}  // namespace
}  // namespace quibbo::testing
