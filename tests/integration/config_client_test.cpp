// The game's remote configuration client and FbManager against the real
// quibbo-server: successful, cached, throttled, failed and pending fetches,
// activation, and values kept on disk for a start without network.
#include <gtest/gtest.h>

#include "engine/device.h"
#include "engine/log.h"
#include "game/config/fb_manager.h"
#include "game/config/fb_remote_config.h"
#include "net/remote_config/remote_config_client.h"
#include "support/config_file.h"
#include "support/pump.h"
#include "support/recording_fb_host.h"
#include "support/server_process.h"
#include "support/temp_dir.h"

namespace quibbo::testing {
namespace {

using net::remote_config::Client;
using net::remote_config::FetchFailureReason;
using net::remote_config::LastFetchStatus;
using net::remote_config::TaskState;
using net::remote_config::ValueType;

// Seven keys chosen for their edges: lists with spaces, a line break and a trailing comma, a
// version kept as a string, and an integer that does not fit into 32 bits.
constexpr const char* kConfig =
    R"({"TimeLimit": 60, "RateAdjective": 0.3, "Version": "1.0.0", "WhatsNewJp": "-",
        "ThemeList": "ネコ, でんしゃ,\r\nラーメン,", "AdjectiveList": "おおきな,ねむい", "Big": 5000000000})";

// The server's configuration and the client's cache lie in separate folders. A second Client on
// the same cache folder therefore stands for the next launch of the game.
class ConfigClientTest : public ::testing::Test {
 protected:
  // With limit 0 the tests fetch repeatedly without being throttled; with 1 the second request
  // inside the server's window is refused.
  void StartServer(int limit) {
    WriteConfigFile(configPath, kConfig);
    server = std::make_unique<ServerProcess>(
        std::vector<std::string>{"--remote-config", configPath, "--config-fetch-limit", std::to_string(limit)});
    ASSERT_TRUE(server->Start());
  }
  // Also called after Stop, when the server object still knows its port but nothing answers there.
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(server->Port()); }
  std::unique_ptr<Client> MakeClient(const std::string& url) {
    return std::make_unique<Client>(Client::Options{url, cache.Path(), std::chrono::milliseconds(5000), {}});
  }
  // Fetches and waits for the completion; returns how the task ended.
  TaskState FetchAndWait(Client& client, std::chrono::seconds expiration) {
    std::optional<TaskState> result;
    // The callback runs inside Dispatch, so the wait below has to keep calling it; sleeping alone
    // would never finish the task.
    client.Fetch(expiration, [&](TaskState t) { result = t; });
    EXPECT_TRUE(PumpUntil([&] { client.Dispatch(); }, [&] { return result.has_value(); }));
    // Completed says only that the task ended: throttled and failed fetches end this way as well,
    // so the tests read Info() for the outcome. Cancelled is returned if the wait gave up, after
    // the check above has already failed.
    return result.value_or(TaskState::Cancelled);
  }

  TempDir dir;
  TempDir cache;
  // Built from dir, so it must stay declared after it. The server comes last and is destroyed
  // first, before the folders it uses.
  std::string configPath = dir.File("remote-config.json");
  std::unique_ptr<ServerProcess> server;
};

TEST_F(ConfigClientTest, SuccessfulFetchActivatesTypedValuesThatSurviveARestart) {
  StartServer(0);
  {
    auto client = MakeClient(Url());
    // A client that has never fetched reports the clock's epoch as its fetch time.
    EXPECT_EQ(client->Info().fetchTime, net::remote_config::Clock::time_point{});
    // An expiration of 0 makes whatever is cached count as stale, so a request is sent.
    EXPECT_EQ(FetchAndWait(*client, std::chrono::seconds(0)), TaskState::Completed);
    EXPECT_EQ(client->Info().status, LastFetchStatus::Success);
    EXPECT_GT(client->Info().fetchTime, net::remote_config::Clock::time_point{});
    EXPECT_EQ(client->GetValue("TimeLimit").AsLong(), 0);  // fetched, not active yet
    EXPECT_TRUE(client->Activate());
    EXPECT_FALSE(client->Activate());  // nothing new
    EXPECT_EQ(client->GetValue("TimeLimit").AsLong(), 60);
    EXPECT_EQ(client->GetValue("TimeLimit").Type(), ValueType::Integer);
    EXPECT_FLOAT_EQ(static_cast<float>(client->GetValue("RateAdjective").AsDouble()), 0.3f);
    // An unknown key is not an error; it reads as an empty string or as 0.
    EXPECT_EQ(client->GetValue("Missing").AsString(), "");
    EXPECT_EQ(client->GetValue("Missing").AsLong(), 0);
    EXPECT_EQ(client->Keys().size(), 7u);
  }
  server->Stop();
  // The next launch has no server: the active values are still there.
  auto offline = MakeClient(Url());
  // Neither Fetch nor Activate is called on this client, so the value can come only from the cache
  // folder. The status of the last fetch is kept there too.
  EXPECT_EQ(offline->GetValue("TimeLimit").AsLong(), 60);
  EXPECT_EQ(offline->GetValue("Version").AsString(), "1.0.0");
  EXPECT_EQ(offline->Info().status, LastFetchStatus::Success);
}

TEST_F(ConfigClientTest, CacheExpirationReusesValuesAndThrottlingIsReported) {
  StartServer(1);
  auto client = MakeClient(Url());
  ASSERT_EQ(FetchAndWait(*client, std::chrono::seconds(60)), TaskState::Completed);
  ASSERT_EQ(client->Info().status, LastFetchStatus::Success);
  // Kept for comparison: neither the cached answer nor the throttled request below may move the
  // time of the last successful fetch.
  auto firstFetch = client->Info().fetchTime;
  // Within the expiration no request is made (the server would refuse a second one).
  ASSERT_EQ(FetchAndWait(*client, std::chrono::seconds(60)), TaskState::Completed);
  EXPECT_EQ(client->Info().status, LastFetchStatus::Success);
  EXPECT_EQ(client->Info().fetchTime, firstFetch);
  // With no expiration the request goes out and is throttled.
  ASSERT_EQ(FetchAndWait(*client, std::chrono::seconds(0)), TaskState::Completed);
  EXPECT_EQ(client->Info().status, LastFetchStatus::Failure);
  EXPECT_EQ(client->Info().failureReason, FetchFailureReason::Throttled);
  EXPECT_GT(client->Info().throttledEndTime, std::chrono::system_clock::now());
  EXPECT_EQ(client->Info().fetchTime, firstFetch);
  // The fetched values are still there to activate.
  EXPECT_TRUE(client->Activate());
  EXPECT_EQ(client->GetValue("TimeLimit").AsLong(), 60);
  // Until the end time the client does not ask again; a restarted client remembers it.
  server->Stop();
  auto restarted = MakeClient(Url());
  ASSERT_EQ(FetchAndWait(*restarted, std::chrono::seconds(0)), TaskState::Completed);
  // With the server stopped, a request would end in Error. Throttled therefore shows that none was
  // sent and that the end time was read from the cache folder.
  EXPECT_EQ(restarted->Info().failureReason, FetchFailureReason::Throttled);
}

TEST_F(ConfigClientTest, UnchangedConfigurationIsConfirmedAndAnEditArrives) {
  StartServer(0);
  auto client = MakeClient(Url());
  ASSERT_EQ(FetchAndWait(*client, std::chrono::seconds(0)), TaskState::Completed);
  client->Activate();
  ASSERT_EQ(FetchAndWait(*client, std::chrono::seconds(0)), TaskState::Completed);  // 304
  EXPECT_EQ(client->Info().status, LastFetchStatus::Success);
  // A confirmed, unchanged configuration leaves nothing new to activate.
  EXPECT_FALSE(client->Activate());
  // The file is rewritten while the server runs, so the edit has to arrive without a restart.
  WriteConfigFile(configPath, R"({"TimeLimit": 45})");
  ASSERT_EQ(FetchAndWait(*client, std::chrono::seconds(0)), TaskState::Completed);
  EXPECT_TRUE(client->Activate());
  EXPECT_EQ(client->GetValue("TimeLimit").AsLong(), 45);
  // Activation replaces the whole set instead of merging, so the other six keys are gone.
  EXPECT_EQ(client->Keys(), std::vector<std::string>{"TimeLimit"});
}

TEST_F(ConfigClientTest, FailedFetchKeepsTheActiveValues) {
  StartServer(0);
  auto client = MakeClient(Url());
  ASSERT_EQ(FetchAndWait(*client, std::chrono::seconds(0)), TaskState::Completed);
  client->Activate();
  server->Stop();
  ASSERT_EQ(FetchAndWait(*client, std::chrono::seconds(0)), TaskState::Completed);
  EXPECT_EQ(client->Info().status, LastFetchStatus::Failure);
  // A server that cannot be reached is told apart from one that refuses: Error here, Throttled
  // there.
  EXPECT_EQ(client->Info().failureReason, FetchFailureReason::Error);
  EXPECT_FALSE(client->Info().error.empty());
  EXPECT_EQ(client->GetValue("TimeLimit").AsLong(), 60);
}

TEST_F(ConfigClientTest, FetchIsPendingUntilItsCompletionIsDispatched) {
  StartServer(0);
  auto client = MakeClient(Url());
  bool done = false;
  client->Fetch(std::chrono::seconds(0), [&](TaskState) { done = true; });
  EXPECT_EQ(client->Info().status, LastFetchStatus::Pending);
  // Gives the answer time to arrive, so that done staying false is due to the missing Dispatch and
  // not to a slow server.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(done);  // completions only run inside Dispatch
  ASSERT_TRUE(PumpUntil([&] { client->Dispatch(); }, [&] { return done; }));
  EXPECT_EQ(client->Info().status, LastFetchStatus::Success);
}

// FbManager over the real client and server, as the game starts it.
class FbManagerServerTest : public ConfigClientTest {
 protected:
  // The log sink, the device and the theme list are global, so they are set to a known state
  // before each test. Clearing the list keeps one test's themes from passing for another's.
  FbManagerServerTest() {
    engine::SetLogSink([this](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
    engine::Device().reachable = true;
    engine::Device().appVersion = "1.0.0";
    FbRemoteConfig::themeListJp.clear();
  }
  ~FbManagerServerTest() override {
    // The sink captures this and writes to lines, so it has to go before the members are
    // destroyed. The test's own client has already ended with the test body, so the static
    // reference is dropped as well.
    engine::SetLogSink(nullptr);
    engine::Device().reachable.reset();
    FbRemoteConfig::SetClient(nullptr);
  }
  bool Logged(const std::string& text) const {
    for (const auto& l : lines) {
      if (l.find(text) != std::string::npos) return true;
    }
    return false;
  }
  ScopedRecordingFbHost host;
  std::vector<std::string> lines;
};

TEST_F(FbManagerServerTest, SuccessBuildsTheListsAndBecomesReady) {
  StartServer(0);
  auto client = MakeClient(Url());
  FbManager manager(*client);
  manager.Start();
  ASSERT_TRUE(PumpUntil([&] { client->Dispatch(); }, [&] { return manager.ready(); }));
  EXPECT_EQ(manager.dependencyStatus, net::remote_config::DependencyStatus::Available);
  // Shown once and hidden once: the loading display must not stay up after a finished start.
  EXPECT_EQ(host->loadingShown, 1);
  EXPECT_EQ(host->loadingHidden, 1);
  EXPECT_EQ(host->Count("error"), 0);
  // "ネコ, でんしゃ,\r\nラーメン," becomes three entries: spaces and the line break are trimmed, and the
  // trailing comma adds no empty one.
  EXPECT_EQ(FbRemoteConfig::ThemeList(), (std::vector<std::string>{"ネコ", "でんしゃ", "ラーメン"}));
  EXPECT_EQ(FbRemoteConfig::AdjectiveList(), (std::vector<std::string>{"おおきな", "ねむい"}));
  EXPECT_EQ(FbRemoteConfig::TimeLimit(), 60);
  EXPECT_FLOAT_EQ(FbRemoteConfig::RateAdjective(), 0.3f);
  EXPECT_FLOAT_EQ(FbRemoteConfig::Version(), 1.0f);
  // 5000000000 - 4294967296 = 705032704, which fits into an int.
  EXPECT_EQ(FbRemoteConfig::GetInt("Big"), static_cast<int>(5000000000LL - (1LL << 32)));  // cut to 32 bits
  EXPECT_EQ(FbRemoteConfig::MaxTurn(), 0);                                                 // absent from this file
  EXPECT_TRUE(Logged("Success! Remote data loaded and ready"));
  EXPECT_TRUE(Logged("LogKeys:\n"));
}

TEST_F(FbManagerServerTest, ThrottledFetchIsReadyWithThePreviouslyActiveValues) {
  StartServer(1);
  {
    auto earlier = MakeClient(Url());  // an earlier launch used up the allowance
    ASSERT_EQ(FetchAndWait(*earlier, std::chrono::seconds(0)), TaskState::Completed);
    // Leaves the first configuration active in the cache folder, where the later client finds it.
    earlier->Activate();
  }
  // The edit marks what must not appear: a fetch that got through would bring 99 and a single
  // theme.
  WriteConfigFile(configPath, R"({"TimeLimit": 99, "ThemeList": "いぬ"})");
  // Two minutes later by the client's clock the cached values are stale, while the
  // server's window (real time) still runs.
  auto client = std::make_unique<Client>(Client::Options{Url(), cache.Path(), std::chrono::milliseconds(5000), [] {
                                                           return std::chrono::system_clock::now() +
                                                                  std::chrono::minutes(2);
                                                         }});
  FbManager manager(*client);
  manager.Start();
  ASSERT_TRUE(PumpUntil([&] { client->Dispatch(); }, [&] { return manager.ready(); }));
  EXPECT_TRUE(Logged("Warning Skip RemoteConfig fetch cause it limited 5 times per hour! Fetch throttled until "));
  // 60 rather than 99, and the three old themes: the manager becomes ready on the values activated
  // earlier, without reporting an error to the host.
  EXPECT_EQ(FbRemoteConfig::TimeLimit(), 60);
  EXPECT_EQ(FbRemoteConfig::ThemeList(), (std::vector<std::string>{"ネコ", "でんしゃ", "ラーメン"}));
  EXPECT_EQ(host->Count("error"), 0);
}

}  // namespace
}  // namespace quibbo::testing
