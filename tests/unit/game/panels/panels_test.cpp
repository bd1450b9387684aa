// The message, error and loading panels and the review prompt, made from their real
// prefabs in a headless world with the real sound service.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/device.h"
#include "engine/log.h"
#include "engine/world.h"
#include "game/device/app_info.h"
#include "game/device/desktop_opener.h"
#include "game/layouts/service_prefabs.h"
#include "game/panels/loading_panel.h"
#include "game/panels/message_panel.h"
#include "game/panels/net_error_panel.h"
#include "game/panels/review_manager.h"
#include "game/sound/sound_manager.h"
#include "game/storage/kv_save_data.h"
#include "support/temp_dir.h"

namespace quibbo {
namespace {

using testing::ScopedDataDir;
using testing::TempDir;

// Each test gets a fresh world, but the save store, the opener, the device settings, the log sink
// and the audio device are shared by the whole process. The constructor and destructor therefore
// have to put them back, or one test would change the next.
class PanelsTest : public ::testing::Test {
 protected:
  PanelsTest() : data(dir.Path()) {
    KvSaveData::ResetForTesting();
    RegisterServicePrefabs(world);
    canvas = &world.CreateObject("Canvas");
    sound = SoundManager::Create();
    // Long clips, so that a channel still plays what it was given when the test looks.
    for (std::size_t i = 0; i < sound->SoundClip.size(); ++i) {
      // Each clip carries its effect's name, which is how Effects() can tell what a channel is
      // playing.
      sound->SoundClip[i] = std::make_shared<engine::AudioClip>(std::string(kEffectNames[i]),
                                                                engine::Pcm16(44100 * 30, 500), 44100);
    }
    // With launching off, the tests read the opener's history to see which address a button asked
    // for.
    DesktopOpener::SetLaunching(false);
    DesktopOpener::ClearHistory();
    // The sink captures this fixture and stores each line as the level name, a space and the text,
    // so Logged() needs the level too, as in "error canvas == null".
    engine::SetLogSink([this](engine::LogLevel level, std::string_view line) {
      lines.push_back(std::string(engine::LogLevelName(level)) + " " + std::string(line));
    });
  }
  ~PanelsTest() override {
    // The sink must go before the members do: `lines` is destroyed ahead of `world`, so a line
    // logged while the world is torn down would otherwise be written to a dead vector.
    engine::SetLogSink(nullptr);
    engine::Device().reachable.reset();
    engine::Device().language.clear();
    engine::Device().platform = engine::Platform::Desktop;
    DesktopOpener::ClearHistory();
    KvSaveData::ResetForTesting();
    engine::AudioDevice::Get().Close();
  }

  // A closed panel leaves the canvas only with a tick, so tests call this before they expect
  // Panels() to be empty.
  void NextFrame() { world.Tick(1.0 / 60); }
  // The effects the sound service is playing now, in channel order.
  std::vector<std::string> Effects() const {
    std::vector<std::string> names;
    for (const auto& source : sound->SoundSources) {
      if (source->IsPlaying()) names.push_back(source->Clip()->Name());
    }
    return names;
  }
  // Clears the channels so that a later Effects() lists only sounds started afterwards; otherwise
  // a long clip from an earlier step would still be counted.
  void SilenceEffects() {
    sound->SoundStop();
    NextFrame();
    NextFrame();
  }
  bool Logged(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
  // Children come in creation order, so back() is the newest panel and the one on top.
  std::vector<engine::Object*> Panels() const { return canvas->Children(); }

  // The order of these members matters: `data` is built from the path of `dir`, and it is
  // destroyed first, while the directory object still exists.
  TempDir dir;
  ScopedDataDir data;
  engine::World world;
  engine::Object* canvas = nullptr;
  SoundManager* sound = nullptr;
  std::vector<std::string> lines;
};

TEST_F(PanelsTest, YesNoWithoutNoCallbackJustCloses) {
  int yes = 0;
  MessagePanel* panel = MessagePanel::CreateYesNo(
      "head", "body", "はい", [&] { ++yes; }, "いいえ", nullptr);
  // The pointer is asserted before any use, since a null panel would crash the whole test run
  // instead of failing one test.
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(&panel->GetObject(), Panels().back());
  EXPECT_FALSE(panel->btnAction->GetObject().ActiveSelf());
  EXPECT_TRUE(panel->btnOk->GetObject().ActiveSelf());
  EXPECT_TRUE(panel->btnNo->GetObject().ActiveSelf());
  EXPECT_EQ(panel->btnOkText->text, "はい");
  EXPECT_EQ(panel->btnNoText->text, "いいえ");
  // The "no" callback is null here, so the panel has to close without calling it.
  panel->OnNo();
  NextFrame();
  EXPECT_EQ(yes, 0);
  EXPECT_TRUE(Panels().empty());
}

TEST_F(PanelsTest, OneActionRunsItsCallbackOnceAndCloses) {
  int actions = 0;
  MessagePanel* panel = MessagePanel::CreateOneAction("更新", "新しいバージョンがあります", "OK",
                                                      [&] { ++actions; });
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->headLine->text, "更新");
  EXPECT_EQ(panel->message->text, "新しいバージョンがあります");
  EXPECT_TRUE(panel->btnAction->GetObject().ActiveSelf());
  EXPECT_FALSE(panel->btnOk->GetObject().ActiveSelf());
  EXPECT_FALSE(panel->btnNo->GetObject().ActiveSelf());
  panel->OnAction();
  // The panel is still there until the next tick, so it has to remember by itself that its action
  // has run.
  panel->OnAction();  // a second press before the panel is gone
  EXPECT_EQ(actions, 1);
  NextFrame();
  EXPECT_TRUE(Panels().empty());
}

TEST_F(PanelsTest, LaterPanelsLieOnTop) {
  MessagePanel* first = MessagePanel::CreateOneAction("1", "", "OK", nullptr);
  LoadingPanel* loading = LoadingPanel::Create();
  MessagePanel* second = MessagePanel::CreateOneAction("2", "", "OK", nullptr);
  ASSERT_TRUE(first && loading && second);
  // Two kinds of panel are mixed on purpose: they share one order under the canvas, whatever their
  // type.
  std::vector<engine::Object*> expected = {&first->GetObject(), &loading->GetObject(), &second->GetObject()};
  EXPECT_EQ(Panels(), expected);
}

TEST_F(PanelsTest, LoadingPanelWithoutCanvasLogsAndStillAppears) {
  // From here on the fixture's `canvas` points to a destroyed object, so this test looks at the
  // loading panel directly and never calls Panels().
  canvas->Destroy();
  NextFrame();
  LoadingPanel* loading = LoadingPanel::Create();
  ASSERT_NE(loading, nullptr);
  // With no canvas to hang on, the panel becomes a root object of the world.
  EXPECT_EQ(loading->GetObject().Parent(), nullptr);
  EXPECT_TRUE(Logged("error canvas == null"));
  engine::Object* symbol = loading->GetObject().Find("Card/Symbol");
  ASSERT_NE(symbol, nullptr);
  NextFrame();
  EXPECT_LT(symbol->LocalRotationZ(), 0);  // turning clockwise
}

// One row for each way to create an error panel. A null `online` means that the text is composed
// in the test from the disconnect cause. `create` is a plain function pointer, so the lambdas in
// the table cannot capture anything.
struct ErrorCase {
  const char* name;
  void (*create)(NetErrorPanel::Callback);
  const char* head;
  const char* online;
  const char* offline;
  const char* debugLine;
};

const ErrorCase kErrorCases[] = {
    {"NoNet", [](NetErrorPanel::Callback cb) { NetErrorPanel::CreateNoNet(std::move(cb), "login"); },
     "ネットワークアクセス", "ネットワークに接続できませんでした",
     "ネットワークに接続できませんでした\nネットワーク接続状況をご確認ください", "debug NetError login"},
    {"Ncmb",
     [](NetErrorPanel::Callback cb) {
       // The error's code and message reach the log line, "debug 209 invalid session token", but
       // not the text shown to the player.
       NetErrorPanel::CreateNcmb({209, "invalid session token"}, cb);
     },
     "サーバーアクセス", "ゲームサーバーに接続できませんでした",
     "ゲームサーバーに接続できませんでした\nネットワーク接続状況をご確認ください",
     "debug 209 invalid session token"},
    {"Fb",
     [](NetErrorPanel::Callback cb) {
       NetErrorPanel::CreateFb(net::remote_config::DependencyStatus::UnavailableOther, cb);
     },
     "ネットデータアクセス", "ゲーム設定を取得できませんでした",
     "ゲーム設定を取得できませんでした\nネットワーク接続状況をご確認ください", "debug FbError UnavailableOther"},
    {"Pun",
     [](NetErrorPanel::Callback cb) { NetErrorPanel::CreatePun(net::rooms::DisconnectCause::ServerTimeout, cb); },
     "オンラインアクセス", nullptr, "オンラインマッチから切断しました\nネットワーク接続状況をご確認ください",
     "debug ServerTimeout"},
};

TEST_F(PanelsTest, ErrorPanelTextsFollowTheNetworkAtCreation) {
  for (const ErrorCase& c : kErrorCases) {
    for (bool reachable : {true, false}) {
      // Reachability is set before the panel is created, because the body text is chosen at that
      // moment.
      engine::Device().reachable = reachable;
      // Without this the second pass would find the first pass's debug line and succeed even if
      // nothing was logged.
      lines.clear();
      c.create(nullptr);
      auto* panel = Panels().back()->GetComponent<NetErrorPanel>();
      ASSERT_NE(panel, nullptr) << c.name;
      EXPECT_EQ(panel->textHead->text, c.head) << c.name;
      // Only the disconnect panel names its cause, and only while the network is reachable;
      // offline, the advice to check the connection takes that place.
      const std::string online = c.online ? c.online
                                          : "オンラインマッチから切断しました\n\n" +
                                                std::string(net::rooms::DisconnectCauseName(
                                                    net::rooms::DisconnectCause::ServerTimeout));
      EXPECT_EQ(panel->textBody->text, reachable ? online : c.offline) << c.name << " reachable " << reachable;
      EXPECT_TRUE(Logged(c.debugLine)) << c.name << " logs " << c.debugLine;
      // This matters in the offline pass: the network returns, and the offline text must stay.
      engine::Device().reachable = true;  // the body stays as it was at creation
      EXPECT_EQ(panel->textBody->text, reachable ? online : c.offline) << c.name;
      // The old panel is removed before the next pass, so each one starts with an empty canvas.
      panel->GetObject().Destroy();
      NextFrame();
    }
  }
}

TEST_F(PanelsTest, MainButtonRefusesOfflineAndRetriesOnceTheNetworkReturns) {
  engine::Device().reachable = false;
  int retries = 0;
  NetErrorPanel::CreatePun(net::rooms::DisconnectCause::ConnectionLost, [&] { ++retries; });
  auto* panel = Panels().back()->GetComponent<NetErrorPanel>();
  ASSERT_NE(panel, nullptr);
  // The error sound comes from the panel's start, not from its creation, so a frame has to pass
  // first.
  NextFrame();  // the panel starts and sounds its error
  EXPECT_EQ(Effects(), std::vector<std::string>{"Error"});
  SilenceEffects();
  // Offline, a press sounds the error again, keeps the panel open and does not run the callback.
  // The channels were silenced just before, so this "Error" is a new one.
  panel->OnNext();
  EXPECT_EQ(retries, 0);
  EXPECT_EQ(Effects(), std::vector<std::string>{"Error"});
  NextFrame();
  EXPECT_EQ(Panels().size(), 1u);
  SilenceEffects();
  engine::Device().reachable = true;
  // The refused press did not use the panel up: the same panel now retries. The second of these
  // two presses is ignored, which leaves one retry and one "OK" sound.
  panel->OnNext();
  panel->OnNext();
  EXPECT_EQ(retries, 1);
  EXPECT_EQ(Effects(), std::vector<std::string>{"OK"});
  NextFrame();
  EXPECT_TRUE(Panels().empty());
}

TEST_F(PanelsTest, StoreButtonOpensTheStoreAndQuits) {
  NetErrorPanel::CreateFb(net::remote_config::DependencyStatus::UnavailableInvalid, nullptr);
  auto* panel = Panels().back()->GetComponent<NetErrorPanel>();
  ASSERT_NE(panel, nullptr);
  panel->OnInfo();
  // An assertion rather than an expectation, as the next line indexes the history.
  ASSERT_EQ(DesktopOpener::History().size(), 1u);
  EXPECT_EQ(DesktopOpener::History()[0].target, AppInfo::GetStoreURL());
  EXPECT_TRUE(world.QuitRequested());
}

TEST_F(PanelsTest, ReviewIsRequestedOncePerInstall) {
  engine::Device().language = "ja";
  EXPECT_FALSE(ReviewManager::AlreadyAsked());
  EXPECT_TRUE(ReviewManager::RequestReview());
  // The request itself marks the install as asked, before the player has answered, so a second
  // call returns false and adds no panel.
  EXPECT_FALSE(ReviewManager::RequestReview());
  ASSERT_EQ(Panels().size(), 1u);
  auto* panel = Panels()[0]->GetComponent<MessagePanel>();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->headLine->text, "おねがい");
  EXPECT_EQ(panel->message->text, "アプリの評価をお願いします");
  EXPECT_EQ(panel->btnOkText->text, "おもしろい");
  EXPECT_EQ(panel->btnNoText->text, "あとにする");
  // Putting it off opens nothing, yet it still counts as asked.
  panel->OnNo();
  NextFrame();
  EXPECT_TRUE(DesktopOpener::History().empty());
  // Saved at once: a fresh start of the store still knows.
  KvSaveData::ResetForTesting();
  // The reset above dropped what the store held in memory, so this answer has to come from the
  // data directory.
  EXPECT_TRUE(ReviewManager::AlreadyAsked());
  EXPECT_FALSE(ReviewManager::RequestReview());
  EXPECT_TRUE(Panels().empty());
}

TEST_F(PanelsTest, ReviewPromptFollowsTheDeviceLanguageAndOpensTheStore) {
  struct Case {
    const char* language;
    engine::Platform platform;
    const char* head;
    const char* yes;
    bool market;
  } cases[] = {
      {"en", engine::Platform::Desktop, "Rate Us", "Fun!", false},
      {"fr", engine::Platform::Android, "Rate Us", "Fun!", true},
      {"ja", engine::Platform::IPhone, "おねがい", "おもしろい", false},
  };
  for (const Case& c : cases) {
    // Forgets the earlier request; otherwise RequestReview() would return false from the second
    // row on.
    KvSaveData::Remove("RateThisApp");
    // Emptied for each row so that the check for exactly one opened address holds.
    DesktopOpener::ClearHistory();
    engine::Device().language = c.language;
    engine::Device().platform = c.platform;
    ASSERT_TRUE(ReviewManager::RequestReview()) << c.language;
    auto* panel = Panels().back()->GetComponent<MessagePanel>();
    EXPECT_EQ(panel->headLine->text, c.head) << c.language;
    EXPECT_EQ(panel->btnOkText->text, c.yes) << c.language;
    if (std::string(c.language) == "en") {
      EXPECT_EQ(panel->message->text, "Please rate this app.");
      EXPECT_EQ(panel->btnNoText->text, "No thanks");
    }
    panel->OnOk();
    NextFrame();
    ASSERT_EQ(DesktopOpener::History().size(), 1u) << c.language;
    EXPECT_EQ(DesktopOpener::History()[0].target, c.market ? AppInfo::GetMarketURL() : AppInfo::GetStoreURL())
        << c.language;
  }
}

}  // namespace
}  // namespace quibbo
