/*
 * Runs the title screen as a small state machine. Start fills the widgets, wires the buttons and
 * leaves Step::Starting; Update then works through the account wait, a possible review request and
 * a possible interstitial until Idle. Each frame also reads a fresh TitleStatus for the status
 * line, the count of active players and the moderator button. The handlers that leave for a mode
 * set Game::mode before they touch the room connection or load a scene. The saved keys "name" and
 * "turns" carry state between visits, and callbacks given to advertisements, panels and saves go
 * through engine::IfAlive because they may come back after the title is gone.
 */
#include "game/scenes/scene_title.h"

#include <chrono>
#include <ctime>

#include "engine/device.h"
#include "engine/log.h"
#include "engine/ui/ui_canvas.h"
#include "game/ads/ads_manager.h"
#include "game/backend/nc_artist.h"
#include "game/backend/nc_extension.h"
#include "game/backend/nc_user.h"
#include "game/config/fb_remote_config.h"
#include "game/device/app_info.h"
#include "game/device/desktop_opener.h"
#include "game/frame/rand.h"
#include "game/frame/util.h"
#include "game/match/online_manager.h"
#include "game/panels/loading_panel.h"
#include "game/panels/message_panel.h"
#include "game/panels/net_error_panel.h"
#include "game/panels/review_manager.h"
#include "game/scenes/doodle_slots.h"
#include "game/scenes/service_objects.h"
#include "game/sound/sound_manager.h"
#include "game/storage/kv_save_data.h"

namespace quibbo {
namespace {

// The local date and time in 100-nanosecond ticks since the year 1, cut to 32 bits.
std::int32_t LocalTicks() {
  // The 719162 days from year 1 to 1970, times 864000000000 ticks a day.
  constexpr std::int64_t kTicksAtUnixEpoch = 621355968000000000;
  auto now = std::chrono::system_clock::now();
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  auto ticks = std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>>(
                   now.time_since_epoch())
                   .count();
  // tm_gmtoff is in seconds east of UTC, so it is scaled to ticks: UTC+9 adds 32400 * 10000000 =
  // 324000000000.
  std::int64_t localTicks = kTicksAtUnixEpoch + ticks + static_cast<std::int64_t>(local.tm_gmtoff) * 10000000;
  // The low 32 bits change with every tick and come round again after about 429 seconds; the
  // result may be negative, which a seed can be.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(localTicks & 0xFFFFFFFF));
}

bool HasName() { return !KvSaveData::GetString("name", "").empty(); }

// Restarts the count of turns after an interstitial. It begins at the account object's "ban"
// number, or at 0 without an object or such a number, so a higher "ban" brings the next
// interstitial sooner.
void SaveTurnsFromBan() {
  NcObject me = NCArtist::GetMyObj();
  KvSaveData::SetInt("turns", me ? NCExtension::GetInt(*me, "ban").value_or(0) : 0);
  KvSaveData::Save();
}

}  // namespace

std::string SceneTitle::CleanName(const std::string& text) {
  // Line breaks go first, both kinds, so "A\r\nB" becomes "AB" before the meta characters are
  // taken out.
  std::string noBreaks;
  for (char c : text) {
    if (c != '\n' && c != '\r') noBreaks += c;
  }
  return NCExtension::RemoveRegexMeta(noBreaks, "");
}

void SceneTitle::Awake() { instance_ = this; }

void SceneTitle::OnDestroy() {
  // Another title may have taken over instance_ in its Awake before this one is destroyed; its
  // pointer must survive.
  if (instance_ == this) instance_ = nullptr;
}

void SceneTitle::Play(SE effect, float volume) {
  if (SoundManager* sound = SoundManager::I()) sound->SoundPlay(effect, volume);
}

// Steps 1 to 9 of the start: all in the first frame.
void SceneTitle::Start() {
  GetWorld().Time().SetTargetFrameRate(60);
  Rand::global.SetSeed(LocalTicks(), 0);
  if (SoundManager* sound = SoundManager::Create()) sound->MusicPlay(Music::LosePower, false, 0.85f);
  AdsManager::Init();
  parts_.textVer->text = "v" + engine::Device().appVersion;
  ShowSavedName();
  // Hidden until Update sees a ready account with the moderator role.
  parts_.buttonInspect->GetObject().SetActive(false);
  ShowDrawSolo(parts_, HasName());
  int shown = ShowDoodleSlots(parts_.doodleButtons, parts_.doodleImages);
  parts_.textNoDoodles->GetObject().SetActive(shown == 0);
  WireButtons();
  Game::mode = Game::Mode::None;
  engine::LogInfo("title started");
  // Set last: leaving Starting tells NameEntryPreview that the widgets are filled and the handlers
  // wired.
  step_ = Step::WaitingAccount;
}

void SceneTitle::WireButtons() {
  parts_.buttonOnline->AddOnClick(*this, [this] { OnStart(); });
  parts_.buttonDrawSolo->AddOnClick(*this, [this] { OnDrawSolo(); });
  parts_.buttonQuizSolo->AddOnClick(*this, [this] { OnQuizSolo(); });
  parts_.buttonName->AddOnClick(*this, [this] { OnNameEntry(); });
  parts_.buttonInspect->AddOnClick(*this, [this] { OnInspect(); });
  parts_.buttonContact->AddOnClick(*this, [this] { OnContactUs(); });
  parts_.buttonNameOk->AddOnClick(*this, [this] { OnNameEntryOK(); });
  for (int i = 0; i < TitleParts::kDoodleSlots; ++i) {
    // The index is captured by value; a reference to the loop variable would dangle by the time of
    // a click.
    parts_.doodleButtons[static_cast<std::size_t>(i)]->AddOnClick(*this, [this, i] { OnDoodle(i); });
  }
  parts_.inputName->onValueChanged = engine::IfAlive(*this, [this](const std::string&) { OnValueChange(); });
  parts_.inputName->onEndEdit = engine::IfAlive(*this, [this](const std::string&) { OnEndEdit(); });
}

void SceneTitle::ShowSavedName() {
  parts_.textButtonName->text = TitleNameCaption(KvSaveData::GetString("name", ""));
}

void SceneTitle::Update() {
  Rand::I();  // the generator's state depends on the time spent here
  switch (step_) {
    case Step::WaitingAccount: StepWaitingAccount(); break;
    case Step::WaitingInterstitial: StepWaitingInterstitial(); break;
    default: break;
  }
  // Read after the step has run, so a connection asked for in this frame already counts as asked.
  TitleStatus status = TitleStatus::Read(connectAsked_);
  UpdateActives(status);
  ShowStatus(status);
  // The role arrives a little after the account is ready.
  bool moderator = NCUser::I && NCUser::I->ready && NCUser::I->moderator;
  if (parts_.buttonInspect->GetObject().ActiveSelf() != moderator)
    parts_.buttonInspect->GetObject().SetActive(moderator);
}

// Polls until the account is ready, with no time limit of its own. The buttons are wired since
// Start and do not depend on this step.
void SceneTitle::StepWaitingAccount() {
  if (!NCUser::I || !NCUser::I->ready) return;
  ConnectIdle();
  // The review is requested only if enough was played. A request that goes through puts "turns"
  // back to 0, so with MaxTurn() above 0 AfterReview goes straight to Idle and the player does not
  // get an interstitial on top.
  if (NCArtist::IsMuchPlayForReview() && ReviewManager::RequestReview()) {
    KvSaveData::SetInt("turns", 0);
    KvSaveData::Save();
  }
  AfterReview();
}

// A connection kept from before this load (mode None) is used as it is.
void SceneTitle::ConnectIdle() {
  // Set even when the early return below skips Connect, because TitleStatus reads a missing
  // connection as failed only once one was asked for.
  connectAsked_ = true;
  Game::mode = Game::Mode::None;
  OnlineManager* online = OnlineManager::I();
  if (!online || online->Pun().Client().State() != net::rooms::ClientState::Disconnected) return;
  online->Connect();
}

void SceneTitle::AfterReview() {
  // With MaxTurn() at 5, 4 saved turns go to Idle and 5 start the wait for an interstitial.
  if (KvSaveData::GetInt("turns", 0) < FbRemoteConfig::MaxTurn()) {
    step_ = Step::Idle;
    return;
  }
  LoadingPanel* loading = LoadingPanel::Create();
  loading_ = loading ? &loading->GetObject() : nullptr;
  interstitialWaited_ = 0;
  step_ = Step::WaitingInterstitial;
  StepWaitingInterstitial();  // first in the same frame
}

void SceneTitle::StepWaitingInterstitial() {
  if (AdsManager::IsReady(false)) return ShowInterstitial();
  // Unscaled time keeps the limit in real seconds even if the game's time scale changes. At 60
  // frames a second the 5 seconds are about 300 calls.
  interstitialWaited_ += GetWorld().Time().UnscaledDeltaTime();
  if (interstitialWaited_ < kInterstitialWaitSeconds) return;
  engine::LogInfo("title: no interstitial ready; going on without it");
  if (loading_) loading_->Destroy();
  loading_ = nullptr;
  // "turns" is left as it was, so the condition in AfterReview still holds on the next visit.
  step_ = Step::Idle;
}

void SceneTitle::ShowInterstitial() {
  if (loading_) loading_->Destroy();
  loading_ = nullptr;
  // Set before Show: a callback that came at once would otherwise have its Idle overwritten.
  // Update has no case for this step, so the sequence rests until the callback.
  step_ = Step::ShowingInterstitial;
  // The callback ignores its flag, so the turns restart however the interstitial ended.
  AdsManager::Show(false, engine::IfAlive(*this, [this](bool) {
                     SaveTurnsFromBan();
                     step_ = Step::Idle;
                   }));
}

void SceneTitle::UpdateActives(const TitleStatus& status) {
  // Only a rise is heard: 2 to 3 plays, 3 to 1 is silent, and 1 to 2 plays again because
  // lastActives_ follows the count down too.
  if (status.actives > lastActives_) Play(SE::OK, 0.2f);
  lastActives_ = status.actives;
  parts_.textActives->text = TitleStatus::ActivesText(status.actives);
}

void SceneTitle::ShowStatus(const TitleStatus& status) {
  parts_.textStatus->text = status.Line();
  parts_.textStatus->style.color = status.AnyFailed() ? engine::ColorF{0.78f, 0.2f, 0.16f, 1}
                                                      : engine::ColorF{0.55f, 0.48f, 0.42f, 1};
  // The text is set each frame but the log gets changes only. shown_ starts with -1 actives, which
  // Read never returns, so the first status is always logged.
  if (status == shown_) return;
  shown_ = status;
  engine::LogInfo("title status: " + status.LogLine());
}

// Can run several times for one match: without a name it hands over to the name panel, whose OK
// handler calls it again, and without a network the error panel's callback does the same.
// Game::mode is therefore set before either check.
void SceneTitle::OnStart() {
  Game::mode = Game::Mode::Online;
  if (!HasName()) return OnNameEntry();
  if (!Util::Network()) {
    NetErrorPanel::CreateNoNet(engine::IfAlive(*this, [this] { OnStart(); }), "SceneTitle.OnStart");
    return;
  }
  if (SoundManager* sound = SoundManager::I()) sound->MusicStop();
  OnlineManager* online = OnlineManager::I();
  // The connection the title holds was made in mode None; it is dropped and made again now that
  // the mode is Online.
  online->Disconnect();
  online->Connect();
  LoadingPanel::Create();
}

// The first name is free. A later change needs a rewarded advertisement that is ready now, then a
// yes, then a finished viewing; without a ready one the player only hears the cancel sound.
void SceneTitle::OnNameEntry() {
  if (!HasName()) {
    Play(SE::OK);
    return OpenNamePanel();
  }
  if (!AdsManager::IsReady(true)) return Play(SE::Cancel);
  MessagePanel::CreateYesNo("名前の変更", "広告を見て名前を変えますか？", "見る",
                            engine::IfAlive(*this,
                                            [this] {
                                              if (OnlineManager* online = OnlineManager::I()) online->Disconnect();
                                              // Guarded separately from the callback around it,
                                              // since the title may go away while the
                                              // advertisement runs.
                                              AdsManager::Show(true, engine::IfAlive(*this, [this](bool finished) {
                                                                 // An advertisement broken off early does not open
                                                                 // the panel.
                                                                 if (!finished) return;
                                                                 Play(SE::OK);
                                                                 OpenNamePanel();
                                                               }));
                                            }),
                            "やめる", nullptr);
}

// The field has the focus at once, so the player types without a tap.
void SceneTitle::OpenNamePanel() {
  parts_.panelNameEntry->SetActive(true);
  parts_.inputName->SetText(KvSaveData::GetString("name", ""));
  engine::UiCanvas::Ensure(GetWorld()).Focus(parts_.inputName);
}

void SceneTitle::OnValueChange() {
  Play(SE::Pi);
  OnEndEdit();
}

void SceneTitle::OnEndEdit() {
  std::string cleaned = CleanName(parts_.inputName->Text());
  // Written back only on a difference, so ordinary typing leaves the field untouched.
  if (cleaned != parts_.inputName->Text()) parts_.inputName->SetText(cleaned);
}

void SceneTitle::OnNameEntryOK() {
  std::string text = parts_.inputName->Text();
  // Refuses an empty text as well as one of blanks only, since both give npos.
  if (text.find_first_not_of(" \t\n\r") == std::string::npos) return Play(SE::Cancel);
  Play(SE::OK);
  NCArtist::SetMyNickName(text);
  // The callback keeps its own copy of the text, so typing during the save cannot change what is
  // stored. The local name is written only when the save calls back.
  NCArtist::Save(NCArtist::GetMyObj(), true, engine::IfAlive(*this, [this, text] {
                   // Must be read before the new name is stored; afterwards HasName would be true
                   // even for a first name.
                   bool hadName = HasName();
                   KvSaveData::SetString("name", text);
                   KvSaveData::Save();
                   ShowSavedName();
                   ShowDrawSolo(parts_, true);
                   if (hadName) {
                     parts_.panelNameEntry->SetActive(false);
                     return;
                   }
                   // The first name leads straight into the online match.
                   parts_.panelNameEntry->SetActive(false);
                   // The name is stored by now, so OnStart passes its name check and does not open
                   // the panel again.
                   OnStart();
                 }));
}

void SceneTitle::OnInspect() {
  Game::mode = Game::Mode::Inspect;
  if (SoundManager* sound = SoundManager::I()) sound->MusicStop();
  if (OnlineManager* online = OnlineManager::I()) online->Disconnect();
  GetWorld().LoadScene(kInspectScene);
}

void SceneTitle::EnterOffline(Game::Mode mode) {
  Game::mode = mode;
  if (SoundManager* sound = SoundManager::I()) sound->MusicStop();
  if (OnlineManager* online = OnlineManager::I()) online->Disconnect();
  LoadingPanel* loading = LoadingPanel::Create();
  engine::Object* overlay = loading ? &loading->GetObject() : nullptr;
  Delay(0.2f, [overlay] {
    if (overlay) overlay->Destroy();
    // Looked up again rather than captured, as the manager could be gone after the delay.
    if (OnlineManager* online = OnlineManager::I()) online->ConnectOffline();
  });
}

void SceneTitle::OnDrawSolo() { EnterOffline(Game::Mode::FreeDraw); }
void SceneTitle::OnQuizSolo() { EnterOffline(Game::Mode::FreeQuiz); }

void SceneTitle::OnDoodle(int index) { ShareDoodleSlot(index); }

void SceneTitle::OnContactUs() { DesktopOpener::OpenURL(AppInfo::Settings().WebContact); }

// The order matters: the canvas comes first because the services' panels open under it, and the
// controller comes last because it needs the finished parts and the services.
void BuildSceneTitle(engine::World& world) {
  engine::UiCanvas& canvas = engine::UiCanvas::Ensure(world);
  TitleParts parts = BuildTitleLayout(world, canvas.GetObject());
  EnsureServiceObjects(world);
  world.CreateObject(SceneTitle::kSceneName).AddComponent<SceneTitle>(parts);
}

}  // namespace quibbo

namespace quibbo {
namespace {

// Opens the name panel once the title has started.
class NameEntryPreview : public engine::Behaviour {
 protected:
  // Waits for Start, because the panel's handlers are not wired before it. It then destroys its
  // own object, so the panel is opened once and can be closed normally.
  void Update() override {
    if (SceneTitle* title = SceneTitle::I(); title && title->step() != SceneTitle::Step::Starting) {
      title->OpenNamePanel();
      GetObject().Destroy();
    }
  }
};

}  // namespace

void BuildScenePreviewNameEntry(engine::World& world) {
  BuildSceneTitle(world);
  world.CreateObject("NameEntryPreview").AddComponent<NameEntryPreview>();
}

}  // namespace quibbo
