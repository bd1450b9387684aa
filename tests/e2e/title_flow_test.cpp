// A new player, end to end through the title: the real game process against
// a real server, driven by an input script through the real input path. The
// online button asks for a name first, the field has the focus at once, and
// the name's OK leads straight into the match; the backend holds the name.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "game/backend/nc_settings.h"
#include "support/game_process.h"
#include "support/http_client.h"
#include "support/server_process.h"
#include "support/temp_dir.h"

namespace quibbo {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

TEST(TitleFlow, ANewPlayerNamesItselfAndTheOnlineButtonLeadsIntoTheMatch) {
  testing::ServerProcess server;
  ASSERT_TRUE(server.Start());
  testing::TempDir dir;
  const std::string script = dir.File("title.jsonl");
  std::ofstream(script) << R"({"wait_scene": "SceneTitle", "timeout": 20})"
                           "\n"
                        << R"({"title": "online", "timeout": 30})"
                           "\n"
                        << R"({"wait_text": "なまえを おしえてね", "timeout": 10})"
                           "\n"
                        << R"({"type": "ねこまる"})"
                           "\n"
                        << R"({"name_ok": true})"
                           "\n"
                        << R"({"wait_scene": "ScenePlay", "timeout": 30})"
                           "\n"
                        << R"({"quit": true})"
                           "\n";
  testing::GameProcess game({"--headless", "--server", "http://127.0.0.1:" + std::to_string(server.Port()),
                             "--data-dir", dir.File("data"), "--script", script, "--frames",
                             std::to_string(60 * 120)});
  ASSERT_TRUE(game.Start());
  EXPECT_EQ(game.WaitForExit(120s), 0) << game.Output();

  // Records are read by a signed-in player.
  testing::HttpClient http(server.Port());
  http.SetHeader("X-Parse-Application-Id", CurrentNcSettings().appId);
  auto observer = http.Post("/parse/users", json{{"username", "observer"}, {"password", "observer-pw"}});
  ASSERT_EQ(observer.status, 201) << observer.body;
  http.SetHeader("X-Parse-Session-Token", observer.Json().value("sessionToken", ""));
  auto found = http.Get("/parse/classes/Artist?where=" +
                        std::string("%7B%22nickName%22%3A%22%E3%81%AD%E3%81%93%E3%81%BE%E3%82%8B%22%7D"));
  ASSERT_EQ(found.status, 200) << found.body;
  EXPECT_EQ(found.Json()["results"].size(), 1u) << "the artist record holds the name: " << found.body;
}

}  // namespace
}  // namespace quibbo
