// The title in this process with the real services, panels and house
// advertisements, against a real quibbo-server on loopback: the first launch
// and its name, the paid name change, the interstitial due or not and its
// bounded wait, the doodle slots, the moderator's button, and the status
// line when the server is down.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_text.h"
#include "engine/world.h"
#include "game/ads/ads_manager.h"
#include "game/ads/house_ad_provider.h"
#include "game/backend/nc_artist.h"
#include "game/backend/nc_client.h"
#include "game/backend/nc_settings.h"
#include "game/backend/nc_user.h"
#include "game/canvas/save_image.h"
#include "game/frame/game.h"
#include "game/layouts/service_prefabs.h"
#include "game/match/online_manager.h"
#include "game/panels/loading_panel.h"
#include "game/panels/message_panel.h"
#include "game/panels/net_error_panel.h"
#include "game/scenes/scene_title.h"
#include "game/scenes/server_settings.h"
#include "game/storage/kv_save_data.h"
#include "support/game_hosts.h"
#include "support/pump.h"
#include "support/run_program.h"
#include "support/server_process.h"
#include "support/temp_dir.h"

namespace quibbo {
namespace {

// Each test gets its own data folder, server and world. The order of the members matters:
// scopedDataDir is built from dataDir's path, so the folder has to be declared first and is
// removed after it.
class TitleSceneTest : public ::testing::Test {
 protected:
  // The static state is reset before the world exists, so that nothing left by an earlier test is
  // seen by the services built from the prefabs.
  void SetUp() override {
    KvSaveData::ResetForTesting();
    ResetNcSettings();
    NcClient::Reset();
    UseAds({});
    world = std::make_unique<engine::World>();
    RegisterServicePrefabs(*world);
    world->RegisterScene("SceneTitle", BuildSceneTitle);
  }

  // Statics outlive the fixture, so whatever a test may have changed is put back here. The world
  // goes first, while the settings its objects ran with are still in place.
  void TearDown() override {
    world.reset();  // the services go with their objects
    NcClient::Reset();
    NCArtist::SetMyObj(nullptr);
    NCUser::loginRetry = false;
    ResetNcSettings();
    OnlineManager::serviceSettings = {};
    Game::mode = Game::Mode::None;
    AdsManager::SetProvider(std::make_unique<HouseAdProvider>());
    ASSERT_TRUE(ServerSettings::Apply(ServerSettings::kDefaultUrl, "quibbo").Ok());
    KvSaveData::ResetForTesting();
  }

  void UseAds(HouseAdTiming timing) {
    auto provider = std::make_unique<HouseAdProvider>(timing);
    // AdsManager takes over the provider, and the test keeps a plain pointer to steer it. The
    // pointer has to be read before std::move empties the unique_ptr, and the next SetProvider
    // call replaces the provider it refers to.
    ads = provider.get();
    AdsManager::SetProvider(std::move(provider));
  }

  void PointAtServer() {
    // The port is known only once the server runs, so the start comes before the address is put
    // together. A server that already runs is kept.
    ASSERT_TRUE(server.Running() || server.Start());
    ASSERT_TRUE(ServerSettings::Apply("http://127.0.0.1:" + std::to_string(server.Port()), "quibbo").Ok());
  }

  void Frame() { world->Tick(1.0 / 60); }
  bool RunUntil(const std::function<bool()>& done) {
    return testing::PumpUntil([&] { Frame(); }, done, 3000);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }

  // Launches the title and waits until its start sequence has reached the player's choice.
  SceneTitle& LaunchIdle() {
    world->LoadScene("SceneTitle");
    // The instance is checked for null before its step is asked for, since the title may not exist
    // on the first frames. EXPECT is used because a gtest ASSERT cannot stand in a function that
    // returns a value.
    EXPECT_TRUE(RunUntil([] { return SceneTitle::I() && SceneTitle::I()->step() == SceneTitle::Step::Idle; }));
    return *SceneTitle::I();
  }

  // The path is relative to the Canvas. A missing object counts as not shown, so false does not
  // tell a hidden object from an absent one.
  bool Shown(const std::string& path) const {
    engine::Object* o = world->Find("Canvas/" + path);
    return o && o->ActiveInHierarchy();
  }

  template <class Panel>
  int OpenPanels() const {
    int n = 0;
    for (engine::Object* child : world->Find("Canvas")->Children()) {
      // A panel that has been destroyed can still be listed among the children, so it is left out
      // of the count. Without this a closed panel could still look open.
      if (child->GetComponent<Panel>() && !child->IsDestroyed()) ++n;
    }
    return n;
  }

  // Returns the first open message panel in child order, or null when there is none, which the
  // tests use to show that no question was asked.
  MessagePanel* OpenMessagePanel() const {
    for (engine::Object* child : world->Find("Canvas")->Children()) {
      if (auto* p = child->GetComponent<MessagePanel>(); p && !child->IsDestroyed()) return p;
    }
    return nullptr;
  }

  bool LoadingShown() const { return OpenPanels<LoadingPanel>() > 0; }

  testing::TempDir dataDir;
  testing::ScopedDataDir scopedDataDir{dataDir.Path()};
  testing::ServerProcess server;
  testing::ScopedGameHosts hosts;
  HouseAdProvider* ads = nullptr;
  std::unique_ptr<engine::World> world;
};

TEST_F(TitleSceneTest, FirstLaunchAsksForANameThenGoesStraightIntoTheOnlineMatch) {
  PointAtServer();
  SceneTitle& title = LaunchIdle();
  EXPECT_FALSE(Shown("ButtonDrawSolo")) << "free draw waits for a name";
  EXPECT_FALSE(Shown("ButtonInspect"));
  EXPECT_EQ(title.parts().textButtonName->text, "なまえを きめる");

  title.OnStart();
  ASSERT_TRUE(Shown("PanelNameEntry")) << "the online start asks for a name first";
  EXPECT_EQ(engine::UiCanvas::Ensure(*world).Focused(), title.parts().inputName)
      << "the field takes the keys at once";
  EXPECT_FALSE(OnlineManager::I()->Pun().Client().InRoom()) << "no match is looked for before the name";

  // Three spaces are not an empty string, so this checks that the name is judged after its blanks
  // are gone. The ten frames give a wrongly accepted name time to reach the store.
  title.parts().inputName->SetText("   ");
  title.OnNameEntryOK();
  Frames(10);
  EXPECT_TRUE(Shown("PanelNameEntry")) << "a blank name is refused";
  EXPECT_FALSE(KvSaveData::ContainsKey("name"));

  title.parts().inputName->SetText("ねこまる");
  title.OnNameEntryOK();
  // The save is not immediate, so the test runs frames until the store holds the name. The checks
  // after it rely on that moment.
  ASSERT_TRUE(RunUntil([] { return KvSaveData::GetString("name", "") == "ねこまる"; }));
  EXPECT_EQ(NCArtist::GetMyNickName(), "ねこまる") << "the record was saved before the name";
  EXPECT_EQ(Game::mode, Game::Mode::Online);
  EXPECT_TRUE(RunUntil([] { return OnlineManager::I()->Pun().Client().InRoom(); }))
      << "the match begins without another tap";
}

TEST_F(TitleSceneTest, TheNameFieldLosesLineBreaksAndTheBackendsMetaCharacters) {
  struct Case {
    const char* typed;
    const char* kept;
  };
  // Characters are dropped, not replaced: "(1+2)*3" loses both brackets, the plus and the star and
  // becomes "123". The full-width space U+3000 goes as well, while kana pass unchanged.
  const Case cases[] = {
      {"ねこ\nまる", "ねこまる"}, {"a,b/c", "abc"},   {"たろう\u3000くん", "たろうくん"},
      {"r\r\nx", "rx"},           {"(1+2)*3", "123"}, {"ふつう", "ふつう"},
  };
  for (const Case& c : cases) EXPECT_EQ(SceneTitle::CleanName(c.typed), c.kept) << c.typed;
}

TEST_F(TitleSceneTest, ANameChangeIsPaidWithARewardedAdvertisementWatchedToTheEnd) {
  // A load time of 1000 seconds keeps every advertisement unready until the test moves the
  // provider's clock itself.
  UseAds(
      {.loadSeconds = 1000, .interstitialSeconds = 0.5f, .rewardedSeconds = 0.5f, .skippableAfterSeconds = 0.1f});
  PointAtServer();
  KvSaveData::SetString("name", "いぬ");  // named on an earlier visit
  SceneTitle& title = LaunchIdle();
  EXPECT_TRUE(Shown("ButtonDrawSolo"));
  title.OnNameEntry();
  Frames(5);
  EXPECT_EQ(OpenMessagePanel(), nullptr) << "no rewarded advertisement ready: only the cancel sound";
  EXPECT_FALSE(Shown("PanelNameEntry"));

  // Ticking the provider directly by 2000 seconds passes the 1000 second load time in one step,
  // without running the world for that long.
  ads->Tick(2000);  // the rewarded one has loaded
  title.OnNameEntry();
  Frames(2);
  MessagePanel* ask = OpenMessagePanel();
  ASSERT_NE(ask, nullptr);
  EXPECT_EQ(ask->headLine->text, "名前の変更");
  // Agreeing starts the advertisement but does not open the name panel; that has to wait until
  // Showing() is empty again.
  ask->OnOk();
  ASSERT_TRUE(ads->Showing().has_value());
  EXPECT_FALSE(Shown("PanelNameEntry")) << "not before the end of the advertisement";
  ASSERT_TRUE(RunUntil([&] { return !ads->Showing().has_value(); }));
  EXPECT_TRUE(Shown("PanelNameEntry")) << "watched to the end";
  // The field opens with the present name in it, so the player edits it and does not start from
  // nothing.
  EXPECT_EQ(title.parts().inputName->Text(), "いぬ");

  title.parts().inputName->SetText("いぬまる");
  title.OnNameEntryOK();
  ASSERT_TRUE(RunUntil([] { return KvSaveData::GetString("name", "") == "いぬまる"; }));
  EXPECT_FALSE(Shown("PanelNameEntry")) << "a changed name closes the panel";
  // On a first launch the same OK button leads into the online match, because OnStart had asked
  // for the name. Here the panel was opened by OnNameEntry, so the mode must stay None.
  EXPECT_EQ(Game::mode, Game::Mode::None) << "and starts nothing";
}

TEST_F(TitleSceneTest, TheInterstitialShowsWhenDueAndIsWaitedForFiveSecondsAtMost) {
  // Turns is the stored count before the launch and turnsAfter the count once the title is idle.
  // With a limit of 10, a count of 12 is due and 0 is not. Showing the advertisement sets the
  // count back to 0; going on without it leaves 12, so it is still due at the next launch.
  struct Case {
    const char* what;
    int turns;
    float loadSeconds;
    bool shows;
    int turnsAfter;
  };
  // The shipped configuration's MaxTurn is 10; "ban" is 0 for a new player.
  const Case cases[] = {
      {"not due", 0, 0.1f, false, 0},
      {"due and ready", 12, 0.1f, true, 0},
      {"due, never ready: going on without it", 12, 1000, false, 12},
  };
  PointAtServer();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The provider is replaced before the scene loads, so each launch meets the load time of its
    // own case. The world and its services carry over from one case to the next.
    UseAds({.loadSeconds = c.loadSeconds, .interstitialSeconds = 0.3f});
    KvSaveData::SetInt("turns", c.turns);
    world->LoadScene("SceneTitle");
    bool showed = false;
    bool loadingSeen = false;
    ASSERT_TRUE(RunUntil([&] {
      // Both flags latch inside the predicate, which runs between frames. The advertisement lasts
      // 0.3 seconds and the loading panel is gone by the time the title is idle, so looking
      // afterwards would miss them.
      showed = showed || ads->Showing().has_value();
      // The account's own overlay comes before; the title's comes after the account is ready.
      loadingSeen = loadingSeen || (NCUser::I && NCUser::I->ready && LoadingShown());
      return SceneTitle::I() && SceneTitle::I()->step() == SceneTitle::Step::Idle;
    }));
    EXPECT_EQ(showed, c.shows);
    // The panel is expected whenever the advertisement is due, whether it then shows or not, so
    // the condition repeats the limit of 10 and does not use c.shows.
    EXPECT_EQ(loadingSeen, c.turns >= 10) << "the loading panel covers the wait";
    EXPECT_FALSE(LoadingShown());
    EXPECT_EQ(KvSaveData::GetInt("turns", -1), c.turnsAfter);
  }
}

TEST_F(TitleSceneTest, DoodleSlotsShowTheNewestImagesAndHideTheMissingOnes) {
  engine::Image doodle(82, 72);
  for (int i = 0; i < 3; ++i) ASSERT_FALSE(SaveImage::SaveTextureJpg(doodle).empty());
  // The store starts empty and each save raises SaveID by one, so 3 is both the number of images
  // and the number of the newest. Slot i then stands for image 3 - i.
  ASSERT_EQ(KvSaveData::GetInt("SaveID", 0), 3);
  PointAtServer();
  world->LoadScene("SceneTitle");
  Frames(2);
  std::vector<bool> shown;
  for (int i = 0; i < 5; ++i) shown.push_back(Shown("CardDoodles/ButtonDoodle" + std::to_string(i)));
  EXPECT_EQ(shown, (std::vector<bool>{true, true, true, false, false})) << "images 3, 2, 1; no 0 or -1";
  EXPECT_FALSE(Shown("CardDoodles/TextNoDoodles"));
}

TEST_F(TitleSceneTest, OnlyAModeratorSeesTheInspectionButton) {
  PointAtServer();
  LaunchIdle();
  // The button is hidden to begin with, so these frames give a wrongly granted role time to show
  // it before its absence is checked.
  Frames(30);
  EXPECT_FALSE(Shown("ButtonInspect"));
  // The id is stored by the sign-up, so it can be read only after the first launch has gone
  // through.
  std::string ncid = KvSaveData::GetString("ncid", "");
  ASSERT_FALSE(ncid.empty());
  // The grant runs as a separate process on the data folder of the server that is still running,
  // so the account it changes is the one the game just made.
  auto granted = testing::RunProgram(QUIBBO_SERVER_BIN,
                                     {"--grant-moderator", ncid, "--data-dir", server.DataDir()});
  ASSERT_EQ(granted.exitCode, 0) << granted.err;

  // The next launch reads the role.
  world.reset();
  // The client is reset after the world, as in TearDown. KvSaveData is left alone on purpose here:
  // the stored id makes the second launch come back as the same account, now with the role.
  NcClient::Reset();
  world = std::make_unique<engine::World>();
  RegisterServicePrefabs(*world);
  world->RegisterScene("SceneTitle", BuildSceneTitle);
  LaunchIdle();
  EXPECT_TRUE(RunUntil([&] { return Shown("ButtonInspect"); }));
}

TEST_F(TitleSceneTest, StatusLineSaysPlainlyWhatFailedAndIsQuietOnceTheRetriesWork) {
  // Starting and stopping the server yields a port that nothing listens on, so connections fail.
  // The address is not applied again later, so the test counts on Restart coming back on the same
  // port.
  ASSERT_TRUE(server.Start());
  unsigned short port = server.Port();
  server.Stop();
  ASSERT_TRUE(ServerSettings::Apply("http://127.0.0.1:" + std::to_string(port), "quibbo").Ok());
  world->LoadScene("SceneTitle");
  auto line = [&] { return world->Find("Canvas/TextStatus")->GetComponent<engine::UiText>()->text; };
  // Two panels are expected because the account and the configuration each open their own. The
  // room service waits for the account and adds none.
  ASSERT_TRUE(RunUntil([&] { return OpenPanels<NetErrorPanel>() == 2; }));
  Frames(2);
  EXPECT_EQ(line(), "アカウント・ゲーム設定の準備ができませんでした") << "both failures, named in one line";
  // The player's line must carry no technical detail such as the server's address.
  EXPECT_EQ(line().find("127.0.0.1"), std::string::npos);

  ASSERT_TRUE(server.Restart());
  // Pressing the main button of both panels retries both services. Only the account's retry leads
  // to a new result, which is why the line below still names the configuration.
  for (engine::Object* child : world->Find("Canvas")->Children()) {
    if (auto* panel = child->GetComponent<NetErrorPanel>()) panel->OnNext();
  }
  // The configuration fetches once per launch and goes on with what it has; the account and the room recover.
  EXPECT_TRUE(RunUntil([&] { return line() == "ゲーム設定を取得できませんでした"; })) << line();
  // The room connection follows the account's sign-up, so reaching the master server shows that
  // the whole chain has recovered.
  EXPECT_TRUE(RunUntil([] { return OnlineManager::I()->Pun().Client().IsConnectedToMaster(); }));
}

}  // namespace
}  // namespace quibbo
