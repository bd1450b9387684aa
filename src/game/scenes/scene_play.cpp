/*
 * Plays one turn of a match as a state machine: stateMethod holds the current state, and
 * GameUpdate calls it while the device is in a room. The usual path is matching, ready, draw or
 * quiz, then next turn, after which the doodle is uploaded and the next scene loads. The master
 * writes the turn into the room's properties, and each device, the master too, reads it back from
 * there before it starts. A master alone in an online room, or a player in the solo quiz, can
 * guess a recorded doodle instead.
 */
#include "game/scenes/scene_play.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/world.h"
#include "game/backend/nc_artist.h"
#include "game/config/fb_remote_config.h"
#include "game/frame/game.h"
#include "game/frame/rand.h"
#include "game/frame/util.h"
#include "game/match/chat_bubble.h"
#include "game/match/online_manager.h"
#include "game/match/player_property.h"
#include "game/match/pun_ex.h"
#include "game/match/room_property.h"
#include "game/match/turn_log.h"
#include "game/match/typed_props.h"
#include "game/match/ui_players.h"
#include "game/panels/loading_panel.h"
#include "game/scenes/play_controllers.h"
#include "game/sound/sound_manager.h"
#include "game/storage/kv_save_data.h"
#include "game/widgets/confetti.h"

namespace quibbo {

using net::rooms::Room;

namespace {

void Play(SE effect, float volume = 0.6f) {
  if (SoundManager* sound = SoundManager::I()) sound->SoundPlay(effect, volume, 1.0f);
}

// The switch has no default label, so a compiler can warn when a mode is missing. A value outside
// the list comes out as its number.
std::string ModeName(Game::Mode mode) {
  switch (mode) {
    case Game::Mode::None: return "None";
    case Game::Mode::Online: return "Online";
    case Game::Mode::Inspect: return "Inspect";
    case Game::Mode::FreeDraw: return "FreeDraw";
    case Game::Mode::FreeQuiz: return "FreeQuiz";
  }
  return std::to_string(static_cast<int>(mode));
}

// Subtracts as unsigned because signed overflow is undefined: 1000 gives 990, and the lowest
// 32-bit value wraps round to 2147483638. The result goes into the room with the turn, and
// RecordTurn logs the room's start time as the seed.
std::int32_t SeedFrom(std::int32_t serverTimestamp) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(serverTimestamp) - 10u);
}

}  // namespace

// The chat id is the index into this list, the English one and the sound list, so a new phrase
// needs an entry at the same place in all three. Entry 0 is blank, and ShowChat refuses it.
const std::array<std::string_view, 11> ScenePlay::chatListJp = {"",           "いいね！",  "わははｗ", "うまい！",
                                                                "？",         "これは...", "がんば！", "ヒュー！",
                                                                "パプパプ！", "やばいｗ",  "まさかの"};
const std::array<std::string_view, 11> ScenePlay::chatListEn = {"",      "Great!",    "LOL!",   "Fab!",
                                                                "?",     "It's,uh..", "Go on!", "Whoo!",
                                                                "Cheer", "Nooo",      "Really?"};
const std::array<int, 11> ScenePlay::chatSeList = {0,
                                                   static_cast<int>(SE::Blink),
                                                   static_cast<int>(SE::CuteMotion),
                                                   static_cast<int>(SE::Nyu1),
                                                   static_cast<int>(SE::Wrong),
                                                   static_cast<int>(SE::Stupid1Tin),
                                                   static_cast<int>(SE::Nyu3),
                                                   static_cast<int>(SE::Extend),
                                                   static_cast<int>(SE::Pafupafu),
                                                   static_cast<int>(SE::Shrink),
                                                   static_cast<int>(SE::Stupid5Byowon)};

// The controllers are built from the member parts_, as the parameter has been moved from by then.
// This needs parts_ to be declared before controllers_.
ScenePlay::ScenePlay(Parts parts)
    : parts_(std::move(parts)), controllers_(parts_.drawManager, parts_.quizManager) {}

ScenePlay::~ScenePlay() = default;

// ---- lifecycle ----

void ScenePlay::Awake() {
  instance_ = this;
  MatchScenes::play.Register(*this, *this);
  TurnLog::Begin();
}

void ScenePlay::Start() {
  SoundManager::Create();
  // The limit and the lists are loaded before a state can run, because Inputs hands out pointers
  // to these lists when the theme is decided.
  timeLimit = FbRemoteConfig::TimeLimit();
  themeList = FbRemoteConfig::ThemeList();
  adjectiveList = FbRemoteConfig::AdjectiveList();
  SetStateMatching();
  if (parts_.uiPlayers) {
    parts_.uiPlayers->SetupPlayers(parts_.panelPlayers, parts_.imageWaiting, parts_.textPlayers, parts_.textPoints,
                                   parts_.imagePlayerOX);
  }
  ShowRound();
}

// Undoes the registration made in Awake, so nothing reaches a destroyed scene through
// MatchScenes::play.
void ScenePlay::OnDestroy() { MatchScenes::play.Unregister(*this); }

// ---- per frame ----

void ScenePlay::GameUpdate() {
  PunClient* pun = Pun();
  // Outside a room no state runs. The lines below dereference CurrentRoom() on the strength of
  // this check.
  if (!pun || !pun->InRoom()) return;
  if (pun->IsMasterClient() && RoomProperty::GetRound(*CurrentRoom()) > 0) RoomProperty::UpdatePlace(*pun);
  // The turn counter this device wrote, not the broadcast copy: the reset is sent once, not every frame until its
  // echo.
  if (!IsStateNextTurn() && PlayerProperty::GetTurn(pun->LocalPlayer()) != RoomProperty::GetTurn(*CurrentRoom())) {
    // The frame ends here, so no state runs on properties that still belong to another turn.
    PlayerProperty::RestartProp(*pun, pun->LocalPlayer(), true);
    return;
  }
  UpdateQuitButton(*CurrentRoom());
  ShowNotice();
  stateMethod();
  // Comes after the state has run, so a change made in this frame is logged in this frame.
  LogStateChange();
  Rand::I();
}

// One line per state entered, for the logs of headless runs.
void ScenePlay::LogStateChange() {
  std::string_view name = StateName();
  if (name == loggedState_) return;
  loggedState_ = name;
  engine::LogInfo("play state " + std::string(name));
}

void ScenePlay::UpdateQuitButton(const Room& room) {
  if (!parts_.buttonQuit) return;
  // Quitting is offered in round 0 or when fewer than two players remain. In round 3 with two
  // players the button is hidden, and it comes back once one of them leaves.
  bool show = RoomProperty::GetRound(room) == 0 || room.PlayerCount() < 2;
  if (parts_.buttonQuit->ActiveSelf() != show) parts_.buttonQuit->SetActive(show);
}

void ScenePlay::ShowNotice() {
  if (noticed) return;
  // Set whichever round it is, so a round without a notice is not looked at again on the next
  // frame.
  noticed = true;
  int round = RoomProperty::GetRound(*CurrentRoom());
  if (round == Game::finalRound && parts_.noticeFinalDouble) parts_.noticeFinalDouble->SetActive(true);
  if (round == 1 && parts_.noticePointStart) parts_.noticePointStart->SetActive(true);
}

void ScenePlay::ShowRound() {
  if (!parts_.textRound) return;
  const Room* room = CurrentRoom();
  int round = room ? RoomProperty::GetRound(*room) : 0;
  parts_.textRound->text = round != 0 ? std::to_string(round) + "/" + std::to_string(Game::finalRound)
                                      : Util::JpEn("参加まち", "Waiting players");
}

void ScenePlay::HideRound() {
  // Prefers the whole panel and falls back to the label's own object. With neither there is
  // nothing to hide.
  engine::Object* round = parts_.roundPanel  ? parts_.roundPanel
                          : parts_.textRound ? &parts_.textRound->GetObject()
                                             : nullptr;
  if (round) round->SetActive(false);
}

// ---- the clock ----

float ScenePlay::TimeSec() const {
  PunClient* pun = Pun();
  if (!pun || !pun->InRoom()) return 0;
  return RoomProperty::GetTime(*pun);
}

// Counts down to the limit, then through the eight seconds after it. With a limit of 60, time 45
// gives 15, time 63 gives -3 + 8 = 5, and time 70 is clamped to 0. Outside the next-turn states
// the answer is -1.
float ScenePlay::GetStateNextTurnTimeLeft() const {
  if (!IsStateNextTurn()) return -1;
  float t = static_cast<float>(timeLimit) - TimeSec();
  if (t >= 0) return t;
  return std::clamp(t + 8.0f, 0.0f, 8.0f);
}

// The master goes by the clock and ends the turn about nine seconds after the limit. With a limit
// of 60, time 68.9 gives -7.91, cut to -7, which is not yet enough; time 69 gives -8.01, cut to
// -8, and the turn ends. The other devices ignore the clock and wait until the room's turn number
// differs from the one they are playing.
bool ScenePlay::CheckTimeToTurn() const {
  if (IsMaster()) {
    float left = static_cast<float>(timeLimit) - TimeSec() + 0.99f;
    return static_cast<int>(std::trunc(left)) < -7;
  }
  const Room* room = CurrentRoom();
  return room && RoomProperty::GetTurn(*room) != turnCount;
}

// ---- states ----

bool ScenePlay::InState(void (ScenePlay::*method)()) const {
  // The cast only serves to build a value to compare with; no method is called through it.
  return stateMethod.Get() == StateMethod(const_cast<ScenePlay*>(this), method);
}

// StateNone counts as well, because TransitNextTurn sets it while the upload runs. Without it
// GameUpdate would take the changed turn number for a new turn and reset the player too early. The
// cast to the base is needed because StateNone is a GameBehaviour method.
bool ScenePlay::IsStateNextTurn() const {
  return InState(&ScenePlay::StateNextTurn) ||
         stateMethod.Get() ==
             StateMethod(static_cast<GameBehaviour*>(const_cast<ScenePlay*>(this)), &GameBehaviour::StateNone);
}

std::string_view ScenePlay::StateName() const {
  if (InState(&ScenePlay::StateMatching)) return "matching";
  if (InState(&ScenePlay::StateReady)) return "ready";
  if (InState(&ScenePlay::StateQuizAlone)) return "quiz_alone";
  if (InState(&ScenePlay::StateDraw)) return "draw";
  if (InState(&ScenePlay::StateQuiz)) return "quiz";
  if (InState(&ScenePlay::StateNextTurn)) return "next_turn";
  return "none";
}

void ScenePlay::SetStateMatching() {
  stateMethod = State(&ScenePlay::StateMatching);
  ShowDrawPanel(false);
  ShowQuizPanel(false);
}

void ScenePlay::StateMatching() {
  switch (Game::mode) {
    case Game::Mode::FreeDraw:
      // A solo drawing has no round and no other players to show.
      HideRound();
      if (parts_.panelPlayers) parts_.panelPlayers->SetActive(false);
      SetStateReady();
      return;
    case Game::Mode::Online: SetStateReady(); return;
    case Game::Mode::FreeQuiz:
      // A solo quiz has no drawer to set up: it guesses recorded doodles from the start.
      HideRound();
      SetStateQuizAlone();
      return;
    default: Util::Error(true, "mode " + ModeName(Game::mode));
  }
}

void ScenePlay::SetStateReady() {
  // Set before TurnSetup, which may itself switch to the recorded quiz; assigning afterwards would
  // overwrite that choice.
  stateMethod = State(&ScenePlay::StateReady);
  if (IsMaster()) TurnSetup();
}

void ScenePlay::StateReady() {
  // A step of 0 means the turn has not been written yet, for example because the next drawer had
  // no artist record. The master then tries again each frame.
  if (IsMaster() && step == 0) {
    TurnSetup();
    // TurnSetup may have moved on to the recorded quiz, in which case the rest of this state no
    // longer applies.
    if (!InState(&ScenePlay::StateReady)) return;
  }
  const Room* room = CurrentRoom();
  if (!room || !TurnReadable(*room)) return;
  StartTurn();
}

void ScenePlay::SetStateDraw() {
  stateMethod = State(&ScenePlay::StateDraw);
  ShowDrawPanel(true);
}

void ScenePlay::StateDraw() {
  // In a solo drawing nothing in this state ends the turn.
  if (Game::mode == Game::Mode::Online) TurnCheck();
}

void ScenePlay::SetStateQuiz() {
  stateMethod = State(&ScenePlay::StateQuiz);
  ShowQuizPanel(true);
}

void ScenePlay::StateQuiz() { TurnCheck(); }

// ---- the turn's set-up and start ----

ThemeInputs ScenePlay::Inputs() const {
  return ThemeInputs{&themeList, &adjectiveList, FbRemoteConfig::RateAdjective(), FbRemoteConfig::ThemeTheme()};
}

bool ScenePlay::SetupByRoomProp(const Room& room) { return TurnState::SetupByRoomProp(room, timeLimit, Inputs()); }

// The master reads the turn only once its own writes are back: a start time
// still in the room from the turn before must not pass for the new one.
bool ScenePlay::TurnReadable(const Room& room) {
  PunClient* pun = Pun();
  if (pun && pun->RoomWritesPending()) return false;
  return SetupByRoomProp(room);
}

// Called only when IsMaster() holds, which is why the client and the room are dereferenced
// unchecked.
void ScenePlay::TurnSetup() {
  PunClient& pun = *Pun();
  const Room& room = *CurrentRoom();
  // A lone master alternates. With no bot name in the room it guesses a recorded doodle; that turn
  // stores drawer 0 and the artist's name, so the next one passes this test and is a drawing.
  // Having drawn, the master is the last drawer and guesses again. skipQuizAlone_ switches this
  // off once the recorded doodles have run out.
  if (room.PlayerCount() == 1 && Game::mode == Game::Mode::Online && !skipQuizAlone_) {
    std::optional<std::string> bot = RoomProperty::GetBotName(room);
    if (RoomProperty::GetDrawerPunID(room) == LocalActor() || !bot || bot->empty()) {
      SetStateQuizAlone();
      return;
    }
  }
  std::int32_t seed = SeedFrom(pun.ServerTimestamp());
  // Read before SetupTurn writes the new turn, both to decide the theme and for the log.
  int prevThemeID = RoomProperty::GetThemeID(room);
  DecideTheme(prevThemeID, seed, Inputs());
  int next = PunEx::GetNextPlayer(pun, RoomProperty::GetDrawerPunID(room));
  const net::rooms::Player* player = PunEx::GetPlayer(pun, next);
  std::optional<std::string> artist = player ? PlayerProperty::GetArtistID(pun.IsLocal(*player) ? pun.LocalPlayer()
                                                                                                : *player)
                                             : std::nullopt;
  // A player still connecting has no artist record yet: try again next frame.
  if (!artist || artist->empty()) return;
  std::string bot = room.PlayerCount() > 1 ? "" : RoomProperty::GetBotName(room).value_or("");
  // The empty fourth argument means no recorded doodle; SetupRecordedTurn passes a doodle's id
  // there.
  RoomProperty::SetupTurn(pun, next, bot, "", seed);
  TurnLog::current.prevThemeID = prevThemeID;
  // Reached only after the turn was written. The early returns above leave the step at 0, so
  // StateReady calls again.
  step = 1;
}

void ScenePlay::StartTurn() {
  if (Game::mode == Game::Mode::FreeDraw) timeLimit = FbRemoteConfig::TimeLimitSolo();
  RecordTurn();
  PlayMusicLater();
  float t = TimeSec();
  // Someone who joins too near the end only watches. If the limit were 60 and lateEntrySec 20,
  // time 45 would leave 15 and count as late. A time of 0, which TimeSec also gives outside a
  // room, never does.
  if (t > 0 && static_cast<float>(timeLimit) - t < lateEntrySec) {
    TurnLog::current.role = "late";
    ShowQuizPanel(true);
    // The quiz panel is open but StateQuiz is never entered. Passing false leaves the room's clock
    // alone, so the others play on.
    SetStateNextTurn(Util::JpEn("次のターンから参加します", "Wait until next turn."), false);
    return;
  }
  if (drawerPunID == LocalActor()) {
    TurnLog::current.role = "draw";
    SetStateDraw();
  } else {
    TurnLog::current.role = "quiz";
    SetStateQuiz();
  }
}

void ScenePlay::PlayMusicLater() {
  Delay(2.0f, [] {
    // The turn number is read when the delay ends: odd turns get Rock, even ones Tea.
    if (SoundManager* sound = SoundManager::I())
      sound->MusicPlay(turnCount % 2 == 1 ? Music::Rock : Music::Tea, true, 0.5f);
  });
}

// ---- the lone master's recorded doodle ----

void ScenePlay::SetStateQuizAlone() {
  stateMethod = State(&ScenePlay::StateQuizAlone);
  Util::Error(!IsMaster(), "クイズして待つなのにマスターではない");
  if (parts_.panelAlone) parts_.panelAlone->SetActive(false);
  if (!PlayControllers::CreateSource(Game::mode == Game::Mode::FreeQuiz)) PlayControllers::SetupNextDoodle();
  // An empty theme tells StateQuizAlone that the recorded turn still has to be set up.
  currentTheme.clear();
}

void ScenePlay::StateQuizAlone() {
  if (PlayControllers::SourceIsEnd()) {
    Play(SE::Error);
    if (Game::mode == Game::Mode::Online) {
      // With no recorded doodle left the lone master draws instead; asking the
      // empty source again every frame would keep it from ever playing.
      skipQuizAlone_ = true;
      SetStateMatching();
    } else {
      if (OnlineManager* online = OnlineManager::I()) online->Disconnect();
      GetWorld().LoadScene(kTitleScene);
      // Stops this state from running again, with its sound and disconnect, before the title has
      // loaded.
      stateMethod = State(&GameBehaviour::StateNone);
    }
    return;
  }
  if (!PlayControllers::SourceReady()) return;
  if (currentTheme.empty()) SetupRecordedTurn();
  const Room* room = CurrentRoom();
  // As in StateReady, the turn starts only once it can be read back from the room, which may take
  // some frames.
  if (!room || !TurnReadable(*room)) return;
  RecordTurn();
  TurnLog::current.role = "quiz";
  PlayMusicLater();
  Delay(0.1f, [] { PlayControllers::SetTrace(); });
  SetStateQuiz();
}

void ScenePlay::SetupRecordedTurn() {
  NcObject doodle = PlayControllers::SourceDoodle();
  NcObject artist = PlayControllers::SourceArtist();
  // The theme stays empty, so the set-up is tried again on the next frame.
  if (!doodle) return;
  PunClient& pun = *Pun();
  std::int32_t seed = SeedFrom(pun.ServerTimestamp());
  RecordedDoodleTheme(NCExtension::GetString(*doodle, "theme").value_or(""),
                      NCExtension::GetString(*doodle, "title").value_or(""),
                      NCExtension::GetString(*doodle, "adjective").value_or(""), seed, Inputs());
  TurnLog::current.prevThemeID = RoomProperty::GetThemeID(*CurrentRoom());
  // Drawer 0 stands for nobody in the room, so TurnCheck does not look for a drawer who has left.
  // The artist's name goes in as the bot name, and the doodle's id is what FinishTurnRecord later
  // logs.
  RoomProperty::SetupTurn(pun, 0, artist ? NCArtist::GetNickName(*artist) : "", doodle->ObjectId(), seed);
}

// ---- during the turn ----

void ScenePlay::TurnCheck() {
  if (CheckTimeToTurn()) {
    // The time is already over, so the clock needs no adjusting. CheckTimeToTurn stays true, and
    // StateNextTurn moves on from there.
    SetStateNextTurn("", false);
    Confetti::Create({0, 0}, 24);
    return;
  }
  if (IsStateNextTurn()) return;
  // No time-left test here: the master ends the turn at once when it sees the drawer go, and its clock
  // adjustment can reach this device in the same frame as the leave; a guesser must still be told.
  if (drawerPunID != 0 && !PunEx::GetPlayer(*Pun(), drawerPunID)) {
    SetStateNextTurn(Util::JpEn("絵をかく人のネットが切れました\n>_<", "The painter's connection is down."), true);
    Play(SE::Scene);
  }
}

// May be called again while StateNextTurn is running, as that state does to shorten the wait.
void ScenePlay::SetStateNextTurn(const std::string& messageText, bool timeToFinish) {
  // After the turn end the scene only waits for its uploads: a late call must not end the turn twice.
  if (InState(&ScenePlay::StateNextTurn) == false && IsStateNextTurn()) return;
  stateMethod = State(&ScenePlay::StateNextTurn);
  // Once set, the flag stays set: a later call with false does not take it back.
  flagTimeToFinish = flagTimeToFinish || timeToFinish;
  // Only the master adjusts the room's clock; the others just keep the flag.
  if (IsMaster() && timeToFinish) RoomProperty::AdjustTimeToFinish(*Pun(), timeLimit);
  if (!messageText.empty()) controllers_.ShowResult(messageText);
}

void ScenePlay::StateNextTurn() {
  const Room* room = CurrentRoom();
  if (!room) return;
  // The flag makes this branch run once: both outcomes below set it, and later frames only wait
  // for the time. The replay must also be done, so a recorded drawing is not cut short when
  // everyone has answered.
  if (!flagTimeToFinish && RoomProperty::IsEveryoneFinished(*room) && PlayControllers::ReplayFinished()) {
    // With too few players the turn just ends early, even if all were right.
    if (room->PlayerCount() < Game::minPlayersToStart || !RoomProperty::IsEveryoneCorrect(*room)) {
      SetStateNextTurn("", true);
    } else {
      Celebrate();
    }
    return;
  }
  if (CheckTimeToTurn()) TransitNextTurn();
}

void ScenePlay::Celebrate() {
  SetStateNextTurn(Util::JpEn("全員正解！", "You all Correct!"), true);
  Confetti::Create({0, 0}, 48);
  Play(SE::Hew);
  Play(SE::People8888);
  Play(SE::Fafafarn);
}

// ---- the turn's end ----

void ScenePlay::TransitNextTurn() {
  // The other devices see the change of turn in CheckTimeToTurn and leave the turn in their own
  // time.
  if (IsMaster()) RoomProperty::SetNextTurn(*Pun());
  FinishTurnRecord();
  // Set before the upload starts, so no state runs while it is under way. AfterUpload carries on
  // from the callback, and only if this scene still exists.
  stateMethod = State(&GameBehaviour::StateNone);
  LogStateChange();
  UploadDoodleArtist(engine::IfAlive(*this, [this] { AfterUpload(); }));
}

void ScenePlay::AfterUpload() {
  // The player's properties are reset only after the upload has reported back.
  if (PunClient* pun = Pun()) PlayerProperty::RestartProp(*pun, pun->LocalPlayer(), false);
  if (SoundManager* sound = SoundManager::I()) sound->MusicStop();
  KvSaveData::AddInt(1, kTurnsKey);
  KvSaveData::Save();
  Delay(0.2f, [this] { LoadNextScene(); });
}

void ScenePlay::LoadNextScene() {
  PunClient* pun = Pun();
  // The master's own turn change may still be on its way: read the room as it wrote it.
  int round = pun && pun->InRoom() ? TypedProps::Byte(pun->WrittenRoomProperties(), RoomProperty::KeyRound8) : 0;
  // Each further turn is played by a newly loaded play scene. With a final round of 8, round 8
  // loads it again and round 9 goes on to the result. Outside a room the round reads 0.
  if (round <= Game::finalRound) {
    GetWorld().LoadScene(kSceneName);
    return;
  }
  if (GetWorld().HasScene(kResultScene)) {
    GetWorld().LoadScene(kResultScene);
    return;
  }
  engine::LogInfo("the match is over; no result scene yet, so back to the title");
  if (OnlineManager* online = OnlineManager::I()) online->Disconnect();
  GetWorld().LoadScene(kTitleScene);
}

void ScenePlay::UploadDoodleArtist(std::function<void()> done) { controllers_.UploadDoodleArtist(std::move(done)); }

void ScenePlay::OnQuit() {
  // Quitting adds 2 to the same counter that a finished turn raises by 1.
  KvSaveData::AddInt(2, kTurnsKey);
  KvSaveData::Save();
  if (OnlineManager* online = OnlineManager::I()) online->Disconnect();
  Play(SE::Scene);
  // Hidden so that a second press cannot start the quit again while the upload runs.
  if (parts_.buttonQuit) parts_.buttonQuit->SetActive(false);
  stateMethod = State(&GameBehaviour::StateNone);
  UploadDoodleArtist(engine::IfAlive(*this, [this] {
    LoadingPanel::Create();
    Delay(1.0f, [this] { GetWorld().LoadScene(kTitleScene); });
  }));
}

void ScenePlay::OnDrawAlone() {
  if (parts_.panelAlone) parts_.panelAlone->SetActive(false);
  SetStateReady();
}

// ---- chat ----

void ScenePlay::ShowChat(int actorNumber, int chatID) {
  // Valid ids run from 1 to 10; anything else is dropped before it is used as an index.
  if (chatID <= 0 || chatID >= static_cast<int>(chatListJp.size())) return;
  std::size_t id = static_cast<std::size_t>(chatID);
  ShowChat(actorNumber, Util::JpEn(std::string(chatListJp[id]), std::string(chatListEn[id])), chatSeList[id]);
}

void ScenePlay::ShowChat(int actorNumber, const std::string& text, int seID) {
  if (!parts_.uiPlayers) return;
  int slot = parts_.uiPlayers->SlotOf(actorNumber);
  engine::UiText* label = slot >= 0 ? parts_.uiPlayers->NameLabel(slot) : nullptr;
  if (!label) return;
  // LocalActor is 0 without a client, so actor 0 is ruled out first; otherwise it would count as
  // this player. One's own bubble is given 1.5 instead of 1, and its sound is louder.
  bool own = actorNumber != 0 && actorNumber == LocalActor();
  engine::Vec3 p = label->GetObject().Position();
  ChatBubble::Create(text, {p.x, p.y + 35}, own ? 1.5f : 1.0f);
  if (seID > 0) Play(static_cast<SE>(seID), own ? 0.6f : 0.2f);
}

// ---- panels ----

void ScenePlay::ShowDrawPanel(bool show) {
  controllers_.ShowDraw(show);
  if (parts_.panelDraw) parts_.panelDraw->SetActive(show);
}

void ScenePlay::ShowQuizPanel(bool show) {
  controllers_.ShowQuiz(show);
  if (parts_.panelQuiz) parts_.panelQuiz->SetActive(show);
}

// ---- the turn log ----

void ScenePlay::RecordTurn() {
  const Room* room = CurrentRoom();
  // Writes into the shared record, which other steps of the turn also fill, such as the role set
  // in StartTurn.
  TurnRecord& r = TurnLog::current;
  r.turn = turnCount;
  r.round = room ? RoomProperty::GetRound(*room) : 0;
  r.mode = ModeName(Game::mode);
  r.localActor = LocalActor();
  r.master = IsMaster();
  r.drawer = drawerPunID;
  r.botName = room ? RoomProperty::GetBotName(*room).value_or("") : "";
  r.seed = room ? RoomProperty::GetStartTime32(*room) : 0;
  r.themeID = themeID;
  r.theme = currentTheme;
  r.adjectID = adjectID;
  r.adjects = adjects;
  r.answers = answers;
}

void ScenePlay::FinishTurnRecord() {
  const Room* room = CurrentRoom();
  PunClient* pun = Pun();
  if (!room || !pun) return;
  TurnRecord& r = TurnLog::current;
  // The master may have changed hands during the turn: the line says who ended it.
  r.master = IsMaster();
  const net::rooms::Player& local = pun->LocalPlayer();
  // Earnings and place are filled in only while still 0, so a value recorded earlier in the turn
  // is kept.
  if (r.earned == 0) r.earned = PlayerProperty::GetEarned(local);
  if (r.place == 0) r.place = RoomProperty::GetPlace(*room, local);
  for (const net::rooms::Player& player : room->players) {
    // For the local player the client's own copy is read, since the one in the room's list may lag
    // behind what this device wrote.
    const net::rooms::Player& seen = pun->IsLocal(player) ? pun->LocalPlayer() : player;
    r.points[player.actorNumber] = PlayerProperty::GetPoint(seen);
  }
  // A recorded doodle's id comes first. Without one, the drawer's own doodle id is taken, and if
  // the drawer has left, the record's id stays as it was.
  std::string trace = RoomProperty::GetTraceDoodleID(*room).value_or("");
  if (!trace.empty()) {
    r.doodleId = trace;
  } else if (const net::rooms::Player* drawer = PunEx::GetPlayer(*pun, drawerPunID)) {
    r.doodleId = PlayerProperty::GetDoodleID(pun->IsLocal(*drawer) ? pun->LocalPlayer() : *drawer).value_or("");
  }
  TurnLog::Append(r);
}

// ---- helpers ----

PunClient* ScenePlay::Pun() const {
  OnlineManager* online = OnlineManager::I();
  return online ? &online->Pun() : nullptr;
}

const Room* ScenePlay::CurrentRoom() const {
  PunClient* pun = Pun();
  return pun ? pun->CurrentRoom() : nullptr;
}

// False outside a room, so the branches it guards can use the client and the room directly.
bool ScenePlay::IsMaster() const {
  PunClient* pun = Pun();
  return pun && pun->InRoom() && pun->IsMasterClient();
}

int ScenePlay::LocalActor() const {
  PunClient* pun = Pun();
  return pun ? pun->Client().LocalActorNumber() : 0;
}

}  // namespace quibbo
