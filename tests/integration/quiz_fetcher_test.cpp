// The doodle source of the solo quizzes against a real quibbo-server: pages
// walked from the most popular doodle down, doodles the player played or drew
// and doodles too short to replay passed over, the end of the ranking, the
// reuse of a source of the same kind, and a failed page retried from its panel.
#include "game/quiz/quiz_fetcher.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/backend/nc_artist.h"
#include "game/backend/nc_client.h"
#include "game/backend/nc_doodle.h"
#include "game/config/fb_remote_config.h"
#include "net/remote_config/remote_config_client.h"
#include "records_fixture.h"
#include "support/config_fixture.h"
#include "support/fault_proxy.h"

namespace quibbo::testing {
namespace {

using nlohmann::json;

std::int32_t Word(std::uint32_t sec10, std::uint32_t x, std::uint32_t y) {
  return static_cast<std::int32_t>(sec10 << 20 | x << 10 | y);
}

// One stroke and the end: enough to replay.
const std::vector<std::int32_t> kStroke = {Word(2, 1002, 17), Word(2, 100, 100), Word(3, 300, 300),
                                           Word(4, 1003, 0), Word(5, 1023, 0)};
// Two words: nothing to replay.
const std::vector<std::int32_t> kTooShort = {Word(2, 1002, 17), Word(3, 1023, 0)};

class QuizFetcherTest : public RecordsTest {
 protected:
  static constexpr int kPageSize = 3;

  void SetUp() override {
    RecordsTest::SetUp();
    SeedActiveValues(configDir.Path(), {{"Fetcher", net::remote_config::ConfigValue::Integer(kPageSize)},
                                        {"TimeLimit", net::remote_config::ConfigValue::Integer(60)},
                                        {"HotDelta", net::remote_config::ConfigValue::Integer(100)}});
    config = std::make_unique<net::remote_config::Client>(
        net::remote_config::Client::Options{"http://127.0.0.1:9", configDir.Path(), std::chrono::seconds(5), {}});
    FbRemoteConfig::SetClient(config.get());
  }

  void TearDown() override {
    if (QuizFetcher* fetcher = QuizFetcher::I()) fetcher->GetObject().Destroy();
    RecordsTest::TearDown();
    FbRemoteConfig::SetClient(nullptr);
  }

  // Publishes a doodle as the account of `dataDir` (theme "" for a free drawing),
  // then raises its "hot" by `hot` from another player's device; returns its id.
  std::string Publish(const std::string& dataDir, const std::string& theme, std::vector<std::int32_t> words,
                      int hot) {
    LaunchReady(folders.File(dataDir));
    NCDoodle::createdObject = nullptr;
    bool saved = false;
    if (theme.empty()) {
      NCDoodle::CreateSaveOriginal("らくがき", {}, std::move(words), [&] { saved = true; });
    } else {
      NCDoodle::CreateSave(theme, "", {}, std::move(words), [&] { saved = true; });
    }
    EXPECT_TRUE(FramesUntil([&] { return saved; }));
    const std::string id = NCDoodle::createdObject ? NCDoodle::createdObject->ObjectId() : "";
    // Other players raise "hot" one like at a time, by the step of the server's shipped configuration.
    constexpr int step = 10;
    for (int raised = 0; raised < hot; raised += step) {
      EXPECT_EQ(ObserverPut("Doodle", id, {{"hot", {{"__op", "Increment"}, {"amount", step}}}}).status, 200);
    }
    return id;
  }

  // The prepared doodle once the source has one, or "" when it ended.
  std::string Prepared(QuizFetcher& fetcher) {
    EXPECT_TRUE(FramesUntil([&] { return fetcher.ready || fetcher.IsEnd(); }));
    return fetcher.ready ? fetcher.qDoodle->ObjectId() : "";
  }

  QuizFetcher& Source(bool originalDoodles) {
    QuizFetcher::Create(originalDoodles);
    SomeFrames(1);  // the new source starts and sends its first query
    return *QuizFetcher::I();
  }

  TempDir configDir;
  std::unique_ptr<net::remote_config::Client> config;
};

// Pages of three, by "hot": the newest-version doodle is never fetched; own,
// played and two-word doodles are passed over; a page with nothing left to
// offer leads to the next, and the empty page after the last ends the source.
TEST_F(QuizFetcherTest, WalksThePagesFromTheTopPassingOverWhatCannotBeOffered) {
  std::map<std::string, std::string> id;
  id["newer"] = Publish("other", "", kStroke, 900);
  id["a"] = Publish("other", "", kStroke, 800);
  id["own"] = Publish("player", "", kStroke, 700);
  id["short"] = Publish("other", "", kTooShort, 600);
  id["played"] = Publish("other", "", kStroke, 500);
  id["e"] = Publish("other2", "いぬ", kStroke, 400);
  id["f"] = Publish("other", "", kStroke, 300);
  id["played2"] = Publish("other2", "", kStroke, 200);
  {
    // A device of a newer version published this one.
    LaunchReady(folders.File("other"));
    auto doodle = std::make_shared<net::backend::BackendObject>("Doodle", id["newer"]);
    doodle->SetDouble("ver", NCDoodle::AppVersionNumber() + 1);
    bool saved = false;
    NcClient::Get().Save(doodle, [&](const auto& error) { saved = !error; });
    ASSERT_TRUE(FramesUntil([&] { return saved; }));
  }
  LaunchReady(folders.File("player"));
  NcObject my = NCArtist::GetMyObj();
  NCArtist::IncPlaysAddPlayList(*my, id["played"]);
  NCArtist::IncPlaysAddPlayList(*my, id["played2"]);
  bool saved = false;
  NCArtist::Save(my, false, [&] { saved = true; });
  ASSERT_TRUE(FramesUntil([&] { return saved; }));

  QuizFetcher& fetcher = Source(false);
  EXPECT_EQ(Prepared(fetcher), id["a"]);
  EXPECT_EQ(fetcher.qArtist->ObjectId(), NCDoodle::GetArtist(fetcher.qDoodle)->ObjectId());
  EXPECT_NE(fetcher.qArtist->Raw("playList"), nullptr) << "the author arrives with its doodle, in one query";
  EXPECT_EQ(fetcher.skip, kPageSize);

  fetcher.SetupNextDoodle();
  EXPECT_EQ(Prepared(fetcher), id["e"]) << "own and short passed over, then played on the second page";
  EXPECT_EQ(fetcher.skip, 2 * kPageSize);
  fetcher.SetupNextDoodle();
  EXPECT_EQ(Prepared(fetcher), id["f"]);

  fetcher.SetupNextDoodle();
  EXPECT_EQ(Prepared(fetcher), "") << "the last page holds only a played doodle";
  EXPECT_TRUE(fetcher.IsEnd());
  EXPECT_TRUE(fetcher.doodleList && fetcher.doodleList->empty()) << "one more page, which is empty";
  EXPECT_EQ(fetcher.skip, 7);
  SomeFrames(20);
  EXPECT_TRUE(fetcher.IsEnd()) << "no further fetch after the empty page";
  EXPECT_TRUE(panels->loading.empty());
  EXPECT_EQ(panels->errorsShown, 0);
}

// A second source of the same kind is the first, where it stood; the other
// kind starts again from the top, and free drawings only means an empty theme.
TEST_F(QuizFetcherTest, SameKindKeepsItsPlaceOtherKindStartsOver) {
  const std::string themed = Publish("other", "いぬ", kStroke, 900);
  const std::string free1 = Publish("other", "", kStroke, 800);
  const std::string free2 = Publish("other", "", kStroke, 700);
  LaunchReady(folders.File("player"));

  QuizFetcher& original = Source(true);
  EXPECT_EQ(Prepared(original), free1);
  original.SetupNextDoodle();
  EXPECT_EQ(Prepared(original), free2);

  EXPECT_FALSE(QuizFetcher::Create(true));
  EXPECT_EQ(QuizFetcher::I(), &original);
  EXPECT_EQ(original.qDoodle->ObjectId(), free2);

  engine::Weak<QuizFetcher> before(original);
  QuizFetcher& all = Source(false);
  EXPECT_FALSE(before) << "the other kind replaces the source";
  EXPECT_EQ(all.skip, 0);
  EXPECT_EQ(Prepared(all), themed);
}

// A page that fails opens the backend error panel; its button fetches again.
TEST_F(QuizFetcherTest, AFailedPageIsFetchedAgainFromTheErrorPanel) {
  const std::string id = Publish("other", "", kStroke, 100);
  FaultProxy proxy(server.Port());
  UseBackendPort(proxy.Port());
  LaunchReady(folders.File("player"));
  proxy.FailNext("/parse/classes/Doodle", 1, 500, R"({"code":1,"error":"internal server error"})");
  QuizFetcher& fetcher = Source(false);
  ASSERT_TRUE(FramesUntil([&] { return !panels->errors.empty(); }));
  EXPECT_EQ(proxy.Faults(), 1);
  EXPECT_FALSE(fetcher.ready);
  EXPECT_FALSE(fetcher.doodleList.has_value()) << "no page while the query failed";
  EXPECT_TRUE(panels->loading.empty()) << "the loading overlay goes with the failure";

  ASSERT_TRUE(panels->PressRetry());
  EXPECT_EQ(Prepared(fetcher), id);
  EXPECT_EQ(fetcher.skip, 1);
}

}  // namespace
}  // namespace quibbo::testing
