// The real game against the real server: the title brings the services, which
// fetch the configuration, sign up (first run) or log in (later runs) and
// connect to the room service; the title reports players online.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/storage/kv_save_data.h"
#include "support/game_process.h"
#include "support/http_client.h"
#include "support/server_process.h"
#include "support/temp_dir.h"

namespace quibbo {
namespace {

using testing::GameProcess;

constexpr const char* kAllReady = "title status: configuration fetched, account ready, room service connected";
constexpr const char* kSigningUp = "backend account: signing up a new account";
constexpr const char* kLoggingIn = "backend account: logging in with the saved account";

class TitleServicesTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server.Start()); }

  // Paced to the clock and capped at 1800 frames (30 s), so a lost signal still ends it.
  std::vector<std::string> GameArgs(const std::string& dataDir) const {
    return {"--headless", "--realtime", "--frames",
            "1800",       "--server",   "http://127.0.0.1:" + std::to_string(server.Port()),
            "--data-dir", dataDir};
  }

  // Runs the game until every line shows, then closes it as a player would.
  void RunUntil(const std::string& dataDir, const std::vector<std::string>& lines) {
    GameProcess game(GameArgs(dataDir));
    ASSERT_TRUE(game.Start());
    EXPECT_TRUE(game.WaitForOutput(lines));
    int status = game.Stop();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << game.Output();
    for (const char* fault : {"[error]", "ERROR! ", "BREAK! "}) {
      EXPECT_EQ(game.Output().find(fault), std::string::npos) << fault << "\n" << game.Output();
    }
  }

  // Every Artist record on the server, as another signed-in player reads them.
  nlohmann::json Artists() {
    testing::HttpClient http(server.Port());
    http.SetHeader("X-Parse-Application-Id", "quibbo");
    if (checkerToken.empty()) {
      auto signUp = http.Post("/parse/users", nlohmann::json{{"username", "checker"}, {"password", "pw-checker"}});
      EXPECT_EQ(signUp.status, 201) << signUp.body;
      checkerToken = signUp.Json().value("sessionToken", "");
    }
    http.SetHeader("X-Parse-Session-Token", checkerToken);
    auto found = http.Get("/parse/classes/Artist");
    EXPECT_EQ(found.status, 200) << found.body;
    return found.Json().value("results", nlohmann::json::array());
  }

  // The artist id the game saved in its encrypted save store.
  static std::string SavedArtistID(const std::string& dataDir) {
    testing::ScopedDataDir scoped(dataDir);
    KvSaveData::ResetForTesting();
    std::string id = KvSaveData::GetString("artistID", "");
    KvSaveData::ResetForTesting();
    return id;
  }

  // Counts of players online arrive quickly, so a test sees a player leave soon after.
  testing::ServerProcess server{{"--rooms-online-interval-ms", "200"}};
  std::string checkerToken;
};

TEST_F(TitleServicesTest, FirstRunSignsUpAndTheNextLogsInToTheSameAccount) {
  testing::TempDir gameDir;
  RunUntil(gameDir.Path(), {kSigningUp, "Success! Remote data loaded and ready", "backend account ready",
                            "connected to the room service", kAllReady});
  std::string served = server.Output();
  for (const char* request :
       {"GET /config 200", "POST /parse/users 201", "POST /parse/classes/Artist 201", "GET /rooms 101"}) {
    EXPECT_NE(served.find(request), std::string::npos) << request << "\n" << served;
  }
  nlohmann::json artists = Artists();
  ASSERT_EQ(artists.size(), 1u) << artists.dump();
  std::string artistID = artists[0].value("objectId", "");
  EXPECT_FALSE(artists[0].value("_userID", "").empty()) << artists.dump();
  EXPECT_EQ(SavedArtistID(gameDir.Path()), artistID);

  std::size_t before = server.Output().size();
  RunUntil(gameDir.Path(), {kLoggingIn, "backend account ready", kAllReady});
  served = server.Output().substr(before);
  EXPECT_NE(served.find("POST /parse/login 200"), std::string::npos) << served;
  EXPECT_EQ(served.find("POST /parse/users "), std::string::npos) << "signed up again:\n" << served;
  artists = Artists();
  ASSERT_EQ(artists.size(), 1u) << "the second run made another account: " << artists.dump();
  EXPECT_EQ(artists[0].value("objectId", ""), artistID);
  EXPECT_EQ(SavedArtistID(gameDir.Path()), artistID);
}

TEST_F(TitleServicesTest, TwoGamesCountEachOtherAsActive) {
  testing::TempDir firstDir, secondDir;
  GameProcess first(GameArgs(firstDir.Path()));
  GameProcess second(GameArgs(secondDir.Path()));
  ASSERT_TRUE(first.Start());
  ASSERT_TRUE(second.Start());
  const std::string oneOther = std::string(kAllReady) + ", 1 online";
  EXPECT_TRUE(first.WaitForOutput({oneOther}));
  EXPECT_TRUE(second.WaitForOutput({oneOther}));
  EXPECT_EQ(Artists().size(), 2u);
  // When one leaves, the other's count goes back down.
  std::size_t seen = second.Output().size();
  first.Stop();
  EXPECT_TRUE(second.WaitForOutput({std::string(kAllReady) + ", 0 online\n"}, std::chrono::seconds(20), seen));
  second.Stop();
}

}  // namespace
}  // namespace quibbo
