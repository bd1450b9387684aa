// The title in this process with the real services and the real panels,
// against a real quibbo-server that is down at first or goes away: the error
// panels open, and their buttons bring the services back once it is up.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/ui/ui_text.h"
#include "engine/world.h"
#include "game/backend/nc_artist.h"
#include "game/backend/nc_client.h"
#include "game/backend/nc_settings.h"
#include "game/backend/nc_user.h"
#include "game/frame/game.h"
#include "game/layouts/service_prefabs.h"
#include "game/match/online_manager.h"
#include "game/panels/net_error_panel.h"
#include "game/scenes/scene_title_placeholder.h"
#include "game/scenes/server_settings.h"
#include "game/storage/kv_save_data.h"
#include "support/game_hosts.h"
#include "support/pump.h"
#include "support/server_process.h"
#include "support/temp_dir.h"

namespace quibbo {
namespace {

class TitlePlaceholderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    KvSaveData::ResetForTesting();
    ResetNcSettings();
    NcClient::Reset();
    world = std::make_unique<engine::World>();
    RegisterServicePrefabs(*world);
    world->RegisterScene("SceneTitle", BuildSceneTitlePlaceholder);
  }

  void TearDown() override {
    world.reset();  // the services go with their objects
    NcClient::Reset();
    NCArtist::SetMyObj(nullptr);
    NCUser::loginRetry = false;
    ResetNcSettings();
    OnlineManager::serviceSettings = {};
    Game::mode = Game::Mode::None;
    ASSERT_TRUE(ServerSettings::Apply(ServerSettings::kDefaultUrl, "quibbo").Ok());
    KvSaveData::ResetForTesting();
  }

  void PointAt(unsigned short port) {
    ASSERT_TRUE(ServerSettings::Apply("http://127.0.0.1:" + std::to_string(port), "quibbo").Ok());
  }

  bool RunUntil(const std::function<bool()>& done) {
    return testing::PumpUntil([&] { world->Tick(1.0 / 60); }, done, 3000);
  }

  // The headings of the open network error panels, oldest first.
  std::vector<std::string> ErrorPanels() const {
    std::vector<std::string> heads;
    engine::Object* canvas = world->Find("Canvas");
    if (!canvas) return heads;
    for (engine::Object* child : canvas->Children()) {
      if (auto* panel = child->GetComponent<NetErrorPanel>(); panel && !child->IsDestroyed()) {
        heads.push_back(panel->textHead ? panel->textHead->text : "?");
      }
    }
    return heads;
  }

  // Presses the main button of every open error panel, as the player would.
  void PressRetries() {
    for (engine::Object* child : world->Find("Canvas")->Children()) {
      if (auto* panel = child->GetComponent<NetErrorPanel>()) panel->OnNext();
    }
  }

  // What the title's rows say: configuration, account, room service.
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (const char* row : {"Value0", "Value1", "Value2"}) {
      engine::Object* value = world->Find(std::string("Canvas/CardStatus/") + row);
      rows.push_back(value ? value->GetComponent<engine::UiText>()->text : "(none)");
    }
    return rows;
  }

  const std::vector<std::string> allReady{"取得しました", "準備できました", "接続しました"};
  testing::TempDir dataDir;
  testing::ScopedDataDir scopedDataDir{dataDir.Path()};
  testing::ServerProcess server;
  testing::ScopedGameHosts hosts;
  std::unique_ptr<engine::World> world;
};

TEST_F(TitlePlaceholderTest, ServerDownOpensTheErrorPanelsWhoseButtonsRecoverOnceItIsUp) {
  ASSERT_TRUE(server.Start());
  unsigned short port = server.Port();
  server.Stop();
  PointAt(port);
  world->LoadScene("SceneTitle");

  const std::vector<std::string> bothDown{"ネットデータアクセス", "サーバーアクセス"};
  auto panelsOpen = [&] {
    auto heads = ErrorPanels();
    std::sort(heads.begin(), heads.end());
    auto want = bothDown;
    std::sort(want.begin(), want.end());
    return heads == want;
  };
  ASSERT_TRUE(RunUntil(panelsOpen)) << ::testing::PrintToString(ErrorPanels());
  EXPECT_EQ(Rows(), (std::vector<std::string>{"取得できません", "準備中…", "準備待ち"}));
  EXPECT_EQ(OnlineManager::I()->Pun().Client().State(), net::rooms::ClientState::Disconnected)
      << "the room service waits for the account";

  ASSERT_TRUE(server.Restart());
  ASSERT_EQ(server.Port(), port);
  PressRetries();
  // The account signs up on its retry; the configuration goes on with the values it has (it
  // fetches once per launch), and the title says so.
  const std::vector<std::string> goneOn{"取得できません", "準備できました", "接続しました"};
  EXPECT_TRUE(RunUntil([&] { return Rows() == goneOn; })) << ::testing::PrintToString(Rows());
  EXPECT_TRUE(ErrorPanels().empty()) << ::testing::PrintToString(ErrorPanels());
  EXPECT_FALSE(KvSaveData::GetString("artistID", "").empty()) << "the sign-up finished";
}

TEST_F(TitlePlaceholderTest, LostRoomConnectionRetriesFromAFreshTitleWithTheSameServices) {
  ASSERT_TRUE(server.Start());
  PointAt(server.Port());
  world->LoadScene("SceneTitle");
  ASSERT_TRUE(RunUntil([&] { return Rows() == allReady; })) << ::testing::PrintToString(Rows());
  NCUser* account = NCUser::I;
  OnlineManager* online = OnlineManager::I();

  server.Stop();
  ASSERT_TRUE(RunUntil([&] { return ErrorPanels() == std::vector<std::string>{"オンラインアクセス"}; }))
      << ::testing::PrintToString(ErrorPanels());
  EXPECT_EQ(Rows()[2], "接続できません");

  ASSERT_TRUE(server.Restart());
  PressRetries();
  EXPECT_TRUE(RunUntil([&] { return Rows() == allReady && ErrorPanels().empty(); }))
      << ::testing::PrintToString(Rows()) << ::testing::PrintToString(ErrorPanels());
  EXPECT_EQ(NCUser::I, account) << "the account service outlives the title";
  EXPECT_EQ(OnlineManager::I(), online) << "so does the room-service connection";
}

}  // namespace
}  // namespace quibbo
