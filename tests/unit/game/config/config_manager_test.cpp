/*
 * Runs FbManager and FbUpdates against a real config client, with a recording host in place of the
 * game's panels. A test starts a manager, pumps Client::Dispatch until the host has seen the
 * expected panel, and then calls that panel's action as if its button were pressed. The device
 * data, the log sink, the word lists and the registered client are process-wide, so the fixture
 * sets them up and clears them around each test. In the tests the client is declared before the
 * manager and so outlives it.
 */
#include <gtest/gtest.h>

#include "engine/device.h"
#include "engine/log.h"
#include "game/config/fb_manager.h"
#include "game/config/fb_remote_config.h"
#include "game/config/fb_updates.h"
#include "support/config_fixture.h"
#include "support/pump.h"
#include "support/recording_fb_host.h"
#include "support/temp_dir.h"

namespace quibbo {
namespace {

using net::remote_config::Client;
using net::remote_config::ConfigValue;
using net::remote_config::FetchFailureReason;
using net::remote_config::FetchInfo;
using net::remote_config::LastFetchStatus;
using net::remote_config::TaskState;
using testing::PumpUntil;

struct ManagerFixture : ::testing::Test {
  quibbo::testing::TempDir dir;
  quibbo::testing::ScopedRecordingFbHost host;
  std::vector<std::string> lines;

  ManagerFixture() {
    // The sink captures this, so the destructor must remove it before the lines vector goes away.
    engine::SetLogSink([this](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
    engine::Device().reachable = true;
    engine::Device().appVersion = "1.0.0";
    // The lists are static and would otherwise carry words over from an earlier test, which would
    // spoil the check that they are still empty after a failed fetch.
    FbRemoteConfig::themeListJp.clear();
    FbRemoteConfig::adjectiveListJp.clear();
  }
  ~ManagerFixture() override {
    engine::SetLogSink(nullptr);
    engine::Device().reachable.reset();
    // Clients belong to the test bodies and are gone by now, so no pointer to one may stay
    // registered for the next test.
    FbRemoteConfig::SetClient(nullptr);
  }

  std::unique_ptr<Client> MakeClient(const std::string& url) {
    // All clients of one test work in the same temporary folder, so a new one finds the values
    // that SeedActiveValues wrote there.
    return std::make_unique<Client>(Client::Options{url, dir.Path(), std::chrono::milliseconds(5000), {}});
  }
  bool Logged(const std::string& text) const {
    for (const auto& l : lines) {
      if (l.find(text) != std::string::npos) return true;
    }
    return false;
  }
};

TEST_F(ManagerFixture, SecondManagerRemovesItselfAndDoesNotFetch) {
  auto client = MakeClient("not an address");
  {
    FbManager first(*client);
    ASSERT_TRUE(first.Start());
    EXPECT_EQ(FbManager::I, &first);
    FbManager second(*client);
    EXPECT_FALSE(second.Start());
    EXPECT_EQ(FbManager::I, &first);
    EXPECT_EQ(host->loadingShown, 1);  // only the first one initialised
  }
  EXPECT_EQ(FbManager::I, nullptr);
}

TEST_F(ManagerFixture, InvalidAddressOpensTheErrorPanelWhoseButtonRetries) {
  auto client = MakeClient("ftp://nowhere");
  FbManager manager(*client);
  manager.Start();
  // The failed fetch reaches the manager through Dispatch, so the test has to keep pumping;
  // waiting alone would not bring up the panel.
  ASSERT_TRUE(PumpUntil([&] { client->Dispatch(); }, [&] { return host->Count("error") == 1; }));
  EXPECT_EQ(host->Last("error")->message, "UnavailableInvalid");
  EXPECT_EQ(host->loadingHidden, 1);
  EXPECT_FALSE(manager.ready());
  EXPECT_TRUE(Logged("FbError UnavailableInvalid"));
  // The button runs the whole start again: loading is shown a second time and, as the address is
  // still invalid, a second error follows.
  host->Last("error")->action();
  ASSERT_TRUE(PumpUntil([&] { client->Dispatch(); }, [&] { return host->Count("error") == 2; }));
  EXPECT_EQ(host->loadingShown, 2);
}

TEST_F(ManagerFixture, NoNetworkAtStartWaitsForTheButton) {
  engine::Device().reachable = false;
  auto client = MakeClient("http://127.0.0.1:9");
  FbManager manager(*client);
  manager.Start();
  // No pumping is needed here: with no network, Start opens the panel itself and leaves the
  // loading sign alone. Only the button, pressed once the network is back, begins loading.
  ASSERT_EQ(host->Count("error"), 1);
  EXPECT_EQ(host->loadingShown, 0);
  engine::Device().reachable = true;
  host->Last("error")->action();
  EXPECT_EQ(host->loadingShown, 1);
}

// A failed fetch leaves ready false; the panel's button goes on with the values
// a previous launch activated.
TEST_F(ManagerFixture, FailedFetchGoesOnWithTheActiveValuesAfterTheButton) {
  // The seeded Version equals the app's 1.0.0 and the what's-new text is "-", so the update check
  // that follows the button has nothing to show. That is why no message is expected at the end.
  testing::SeedActiveValues(dir.Path(), {{"ThemeList", ConfigValue::Text("ネコ,いぬ")},
                                         {"AdjectiveList", ConfigValue::Text("おおきな")},
                                         {"Version", ConfigValue::Text("1.0.0")},
                                         {"WhatsNewJp", ConfigValue::Text("-")}});
  auto client = MakeClient(testing::RefusingAddress());
  FbManager manager(*client);
  manager.Start();
  ASSERT_TRUE(PumpUntil([&] { client->Dispatch(); }, [&] { return host->Count("error") == 1; }));
  EXPECT_FALSE(manager.ready());
  EXPECT_EQ(client->Info().status, LastFetchStatus::Failure);
  EXPECT_EQ(client->Info().failureReason, FetchFailureReason::Error);
  EXPECT_TRUE(Logged("Error! Fetch failed for unknown reason"));
  EXPECT_TRUE(FbRemoteConfig::ThemeList().empty());  // lists are only built by the button below

  host->Last("error")->action();
  // Still one: loading was hidden when the fetch failed, and going on with the old values does not
  // hide it again.
  EXPECT_EQ(host->loadingHidden, 1);
  EXPECT_EQ(FbRemoteConfig::ThemeList(), (std::vector<std::string>{"ネコ", "いぬ"}));
  EXPECT_EQ(FbRemoteConfig::AdjectiveList(), (std::vector<std::string>{"おおきな"}));
  // Going on with old values does not count as ready; the lists are usable although the flag stays
  // false.
  EXPECT_FALSE(manager.ready());
  EXPECT_EQ(host->Count("message"), 0);
}

TEST_F(ManagerFixture, CompletionAfterTheManagerIsGoneDoesNothing) {
  auto client = MakeClient("ftp://nowhere");
  {
    FbManager manager(*client);
    manager.Start();
  }
  // The manager is gone while its client lives on, so a completion delivered now must not reach
  // the destroyed object or open a panel.
  client->Dispatch();
  EXPECT_EQ(host->Count("error"), 0);
}

TEST(FbManagerFailureTextTest, ReasonTexts) {
  struct Case {
    TaskState task;
    LastFetchStatus status;
    FetchFailureReason reason;
    const char* text;
  };
  // The task state is judged first: a cancelled or faulted task has its own text whatever the
  // fetch status says, even Success. The status and reason matter only for a completed task, and
  // the reason Other gives an empty text.
  const Case cases[] = {
      {TaskState::Completed, LastFetchStatus::Pending, FetchFailureReason::None,
       "Latest Fetch call still pending."},
      {TaskState::Completed, LastFetchStatus::Failure, FetchFailureReason::Error,
       "Fetch failed for unknown reason"},
      {TaskState::Completed, LastFetchStatus::Failure, FetchFailureReason::Other, ""},
      {TaskState::Cancelled, LastFetchStatus::Failure, FetchFailureReason::Error, "Fetch canceled."},
      {TaskState::Faulted, LastFetchStatus::Success, FetchFailureReason::None, "Fetch encountered an error."},
  };
  for (const auto& c : cases) {
    FetchInfo info;
    info.status = c.status;
    info.failureReason = c.reason;
    EXPECT_EQ(FbManager::FailureText(c.task, info), c.text)
        << "task " << static_cast<int>(c.task) << " status " << static_cast<int>(c.status) << " reason "
        << static_cast<int>(c.reason);
  }
}

struct UpdatesFixture : ManagerFixture {
  // One launch: a client over the cache a previous launch left, then the check.
  bool Launch(const std::string& version, const std::string& whatsNew) {
    // Writes the same folder on every call, so the next client sees the new text, while the host,
    // and with it savedWhatsNew, lives through all launches of the test.
    testing::SeedActiveValues(dir.Path(), {{"Version", ConfigValue::Text(version)},
                                           {"WhatsNewJp", ConfigValue::Text(whatsNew)}});
    auto client = MakeClient("http://127.0.0.1:9");
    FbRemoteConfig::SetClient(client.get());
    bool opened = FbUpdates::Check();
    // The client dies when this function returns, so the static pointer has to be cleared first.
    FbRemoteConfig::SetClient(nullptr);
    return opened;
  }
};

TEST_F(UpdatesFixture, WhatsNewShowsOnceAcrossLaunchesUntilTheTextChanges) {
  EXPECT_FALSE(Launch("1.0.0", "-"));
  ASSERT_TRUE(Launch("1.0.0", "あたらしいおだい"));
  EXPECT_EQ(host->Last("message")->message, "あたらしいおだい");
  EXPECT_TRUE(Launch("1.0.0", "あたらしいおだい"));  // not confirmed yet: shows again
  // The text is saved by the button, not by showing the panel. From then on the same text stays
  // quiet, and a different one opens the panel again.
  host->Last("message")->action();
  EXPECT_EQ(host->savedWhatsNew, "あたらしいおだい");
  EXPECT_FALSE(Launch("1.0.0", "あたらしいおだい"));
  EXPECT_TRUE(Launch("1.0.0", "つぎのおだい"));
}

TEST_F(UpdatesFixture, NewerVersionOpensOnlyTheUpdatePromptAndItsButtonGoesToTheStore) {
  engine::Device().appVersion = "1.2";
  engine::Device().language = "ja";
  ASSERT_TRUE(Launch("1.3", "あたらしいおだい"));
  // The device data is shared with later tests and the fixture's destructor does not reset the
  // language, so it is cleared here.
  engine::Device().language.clear();
  ASSERT_EQ(host->Count("message"), 1);
  EXPECT_EQ(host->Last("message")->headline, "UPDATE");
  EXPECT_EQ(host->Last("message")->button, "アップデート");
  host->Last("message")->action();
  EXPECT_EQ(host->storeOpened, 1);
  // The update button does not mark the what's-new text as read, so that text can still show once
  // the app is up to date.
  EXPECT_EQ(host->savedWhatsNew, "-");
}

}  // namespace
}  // namespace quibbo
