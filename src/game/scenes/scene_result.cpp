/*
 * Turns a list of entries, read from the room or handed in by the builder, into a ranking, and
 * fills the rows from both. Start does this once and in a fixed order; Update then only advances
 * two clocks, one for the step-by-step reveal and one for the timed leave. Row numbers follow the
 * entry order and ranks follow the points, so the code keeps translating between the two. Both
 * exits pass through Leave, which disconnects, shows the advertisement and continues in
 * AfterAdvertisement.
 */
#include "game/scenes/scene_result.h"

#include "engine/log.h"
#include "engine/ui/ui_canvas.h"
#include "game/ads/ads_manager.h"
#include "game/backend/nc_artist.h"
#include "game/backend/nc_extension.h"
#include "game/frame/game.h"
#include "game/match/chat_bubble.h"
#include "game/match/online_manager.h"
#include "game/match/player_property.h"
#include "game/match/pun_ex.h"
#include "game/panels/loading_panel.h"
#include "game/scenes/doodle_slots.h"
#include "game/scenes/service_objects.h"
#include "game/sound/sound_manager.h"
#include "game/storage/kv_save_data.h"
#include "game/widgets/confetti.h"

namespace quibbo {

const std::array<std::string, 5> SceneResult::chatListJp{"", "ありがとう！", "またね〜", "おもろすぎ",
                                                         "パプパプ！"};
const std::array<std::string, 5> SceneResult::chatListEn{"", "Thanx!", "See you", "LOL", "Congrats"};
const std::array<SE, 5> SceneResult::chatSeList{SE::Pi, SE::Extend, SE::Blink, SE::CuteMotion, SE::Pafupafu};
// Indexed by place, counted from 1, so a rank counted from 0 needs 1 added; index 0 gives a blank
// label.
const std::array<std::string, 5> SceneResult::textPlaceListJp{"", "１位", "２位", "３位", "４位"};
const std::array<std::string, 5> SceneResult::textPlaceListEn{"", "1st", "2nd", "3rd", "4th"};

namespace {

void Play(SE effect, float volume = 0.6f, float pitch = 1.0f) {
  if (SoundManager* sound = SoundManager::I()) sound->SoundPlay(effect, volume, pitch);
}

// Tests the connection to the master server, not room membership; chat and the entry reading ask
// InRoom instead.
bool RoomConnected() {
  OnlineManager* online = OnlineManager::I();
  return online && online->Pun().Client().IsConnectedToMaster();
}

}  // namespace

// fromRoom_ records whether a list was given at all, so an empty list that was given still keeps
// Start from reading the room.
SceneResult::SceneResult(ResultParts parts, std::optional<std::vector<ResultEntry>> entries, int localActor)
    : parts_(parts), fromRoom_(!entries), localActor_(localActor) {
  if (entries) entries_ = std::move(*entries);
}

void SceneResult::Awake() {
  instance_ = this;
  MatchScenes::result.Register(*this, *this);
}

void SceneResult::OnDestroy() {
  MatchScenes::result.Unregister(*this);
  // Clears the pointer only if it still names this object, so a successor that has already
  // registered itself stays reachable.
  if (instance_ == this) instance_ = nullptr;
}

// The entries must be complete before ranking, and the ranking before InitPlaces. ReadRoomEntries
// also sets localActor_, which both the ranking and the marking of the own row use. Outside a room
// the list stays empty and the rows show "-".
void SceneResult::Start() {
  if (SoundManager* sound = SoundManager::Create()) sound->MusicPlay(Music::BaseBall, false, 0.5f);
  AdsManager::Init();
  if (fromRoom_) ReadRoomEntries();
  ranking_ = RankEntries(entries_, localActor_);
  myplace = ranking_.myplace;
  InitPlayers();
  InitPlaces();
  InitDoodles();
  WireButtons();
  AppendResultLog(entries_, ranking_);
  engine::LogInfo("result: " + ResultLogLine(entries_, ranking_));
}

// The room's players in list order; the local player is shown by its saved name.
void SceneResult::ReadRoomEntries() {
  OnlineManager* online = OnlineManager::I();
  if (!online || !online->Pun().InRoom()) {
    engine::LogError("result: not in a room");
    return;
  }
  localActor_ = online->Pun().LocalPlayer().actorNumber;
  const net::rooms::Room* room = online->Pun().Client().CurrentRoom();
  for (const net::rooms::Player& p : room->players) {
    std::string name = p.actorNumber == localActor_ ? KvSaveData::GetString("name", "") : p.nickName;
    entries_.push_back({p.actorNumber, name, PlayerProperty::GetPoint(p)});
  }
}

void SceneResult::InitPlayers() {
  for (int i = 0; i < ResultParts::kRows; ++i) {
    const ResultRow& row = parts_.rows[static_cast<std::size_t>(i)];
    bool used = i < static_cast<int>(entries_.size());
    row.textPlayer->text = used ? entries_[static_cast<std::size_t>(i)].name : "-";
    // Points are kept in hundreds: 12 is shown as 1200.
    row.textPoint->text = used ? std::to_string(entries_[static_cast<std::size_t>(i)].points * 100) + "点" : "";
    row.textPlace->text = "";
    if (used && entries_[static_cast<std::size_t>(i)].actor == localActor_) MarkOwnResultRow(parts_, i);
  }
}

// Row i stands at its player's rank; the rows without a player take the places after the last.
void SceneResult::InitPlaces() {
  parts_.textPlace->text = textPlaceListJp[static_cast<std::size_t>(std::clamp(myplace, 0, 4))];
  // With two players, rows 2 and 3 take ranks 2 and 3, so the four rows fill four different
  // positions.
  int spare = static_cast<int>(entries_.size());
  for (int i = 0; i < ResultParts::kRows; ++i) {
    const ResultRow& row = parts_.rows[static_cast<std::size_t>(i)];
    int rank = i < static_cast<int>(entries_.size()) ? ranking_.RankOf(entries_[static_cast<std::size_t>(i)].actor)
                                                     : spare++;
    rank = std::clamp(rank, 0, ResultParts::kRows - 1);
    PlaceResultRow(parts_, i, rank);
    if (i < static_cast<int>(entries_.size()))
      row.textPlace->text = textPlaceListJp[static_cast<std::size_t>(rank + 1)];
    // The label is written now but stays hidden until RevealRank switches it on.
    row.textPlace->GetObject().SetActive(false);
  }
  parts_.placeBadge->SetActive(false);
}

void SceneResult::InitDoodles() {
  int shown = ShowDoodleSlots(parts_.doodleButtons, parts_.doodleImages);
  parts_.textNoDoodles->GetObject().SetActive(shown == 0);
}

void SceneResult::WireButtons() {
  for (int i = 0; i < ResultParts::kChats; ++i) {
    parts_.chatButtons[static_cast<std::size_t>(i)]->AddOnClick(*this, [this, i] { OnChat(i); });
  }
  for (int i = 0; i < ResultParts::kDoodleSlots; ++i) {
    parts_.doodleButtons[static_cast<std::size_t>(i)]->AddOnClick(*this, [this, i] { OnDoodle(i); });
  }
  parts_.buttonRetry->AddOnClick(*this, [this] { OnRetry(); });
  parts_.buttonQuit->AddOnClick(*this, [this] { OnQuit(); });
}

void SceneResult::Update() {
  sceneTime_ += GetWorld().Time().DeltaTime();
  StepReveal();
  // The loadNextScene_ test matters after a retry: sceneTime_ may already be past the limit, and
  // the new connection would otherwise be cut here.
  if (!loadNextScene_ && RoomConnected() && sceneTime_ >= kLeaveSeconds) {
    engine::LogInfo("result: 30 seconds; leaving the room");
    OnlineManager::I()->Disconnect();
  }
}

// Ranks 3, 2, 1 and 0 appear at about 0.5, 1.0, 1.5 and 2.0 seconds, the own place at 2.5.
// Subtracting the step length instead of zeroing the timer carries the remainder over, and a long
// frame still advances one step only.
void SceneResult::StepReveal() {
  if (revealStep_ > 4) return;
  revealTimer_ += GetWorld().Time().DeltaTime();
  if (revealTimer_ < kRevealStepSeconds) return;
  revealTimer_ -= kRevealStepSeconds;
  if (revealStep_ < 4) {
    RevealRank(3 - revealStep_);
  } else {
    RevealOwnPlace();
  }
  ++revealStep_;
}

void SceneResult::RevealRank(int rank) {
  // A rank nobody holds still uses up its step: with two players the first two steps show nothing.
  if (rank >= static_cast<int>(ranking_.rankPunID.size())) return;
  int actor = ranking_.rankPunID[static_cast<std::size_t>(rank)];
  for (std::size_t i = 0; i < entries_.size() && i < parts_.rows.size(); ++i) {
    if (entries_[i].actor == actor) parts_.rows[i].textPlace->GetObject().SetActive(true);
  }
}

void SceneResult::RevealOwnPlace() {
  // With myplace 0 the badge stays hidden, but the confetti and sounds still run.
  parts_.placeBadge->SetActive(myplace > 0);
  Confetti::Create({0, 0}, 48);
  Play(SE::Hew);
  Play(SE::People8888);
  Play(SE::Fafafarn);
}

// Publishes the phrase as a player property and draws nothing itself; the bubble is made in
// ShowChat. Button index 0..3 becomes chat id 1..4. The time is stored after the room check, so a
// refused press doesn't start the repeat delay.
void SceneResult::OnChat(int index) {
  if (sceneTime_ < chatLastTime + kChatRepeatSeconds) return;
  OnlineManager* online = OnlineManager::I();
  if (!online || !online->Pun().InRoom()) return;
  chatLastTime = sceneTime_;
  PlayerProperty::SetChatMessage(online->Pun(), online->Pun().LocalPlayer(), index + 1);
}

void SceneResult::ShowChat(int actorNumber, int chatID) {
  if (chatID < 1 || chatID > 4) return;
  OnlineManager* online = OnlineManager::I();
  if (!online || !online->Pun().InRoom()) return;
  int row = PunEx::GetPlayerIndexOfList(online->Pun(), actorNumber);
  if (row < 0 || row >= ResultParts::kRows) return;
  bool mine = actorNumber == localActor_;
  const ResultRow& r = parts_.rows[static_cast<std::size_t>(row)];
  // The bubble starts from the row's chat anchor, or from the name label when the row has none.
  engine::Vec3 at = (r.chatAnchor ? *r.chatAnchor : r.textPlayer->GetObject()).Position();
  ChatBubble::Create(chatListJp[static_cast<std::size_t>(chatID)], {at.x, at.y + 35}, mine ? 1.5f : 1.0f);
  Play(chatSeList[static_cast<std::size_t>(chatID)], mine ? 0.7f : 0.4f);
}

void SceneResult::OnDoodle(int slot) { ShareDoodleSlot(slot); }

void SceneResult::OnRetry() { Leave(Exit::Retry); }
void SceneResult::OnQuit() { Leave(Exit::Quit); }

// The connection is dropped before the advertisement is checked. If none is ready, an error sound
// plays and the scene stays with its buttons working, so a later press tries again.
void SceneResult::Leave(Exit exit) {
  if (RoomConnected()) OnlineManager::I()->Disconnect();
  if (!AdsManager::IsReady(false)) return Play(SE::Error);
  loadNextScene_ = true;
  if (SoundManager* sound = SoundManager::I()) sound->MusicStop();
  LoadingPanel::Create();
  // The callback ignores its bool, so the exit goes on whatever the advertisement reports.
  AdsManager::Show(false, engine::IfAlive(*this, [this, exit](bool) { AfterAdvertisement(exit); }));
}

void SceneResult::AfterAdvertisement(Exit exit) {
  NcObject me = NCArtist::GetMyObj();
  // Written and saved before either exit; without an own object, or without a "ban" value in it,
  // "turns" becomes 0.
  KvSaveData::SetInt("turns", me ? NCExtension::GetInt(*me, "ban").value_or(0) : 0);
  KvSaveData::Save();
  if (exit == Exit::Quit) {
    GetWorld().LoadScene("SceneTitle");
    return;
  }
  // Retry loads no scene here; it sets the mode and starts connecting.
  Game::mode = Game::Mode::Online;
  if (OnlineManager* online = OnlineManager::I()) online->Connect();
}

namespace {

ResultParts BuildParts(engine::World& world) {
  engine::UiCanvas& canvas = engine::UiCanvas::Ensure(world);
  std::array<std::string, ResultParts::kChats> chats;
  // Skips the blank entry 0, so button i carries the phrase of chat id i + 1.
  for (int i = 0; i < ResultParts::kChats; ++i) chats[static_cast<std::size_t>(i)] = SceneResult::chatListJp[i + 1];
  return BuildResultLayout(world, canvas.GetObject(), chats);
}

}  // namespace

void BuildSceneResult(engine::World& world) {
  ResultParts parts = BuildParts(world);
  EnsureServiceObjects(world);
  // The missing list makes Start read the room, which also replaces the actor number 0.
  world.CreateObject(SceneResult::kSceneName).AddComponent<SceneResult>(parts, std::nullopt, 0);
}

void BuildSceneResultWith(engine::World& world, std::vector<ResultEntry> entries, int localActor) {
  ResultParts parts = BuildParts(world);
  world.CreateObject(SceneResult::kSceneName).AddComponent<SceneResult>(parts, std::move(entries), localActor);
}

void BuildScenePreviewResult(engine::World& world) {
  // Actors 1 and 3 tie at 7 points, so list order decides: rows 0 to 3 get ranks 1, 0, 2 and 3,
  // and the local actor 3 comes third.
  BuildSceneResultWith(world, {{1, "ねこまる", 7}, {2, "たろう", 12}, {3, "うさぎ", 7}, {4, "Mike", 3}}, 3);
}

}  // namespace quibbo
