/*
 * Runs the guesser's turn by polling: Start fills and shuffles the answer labels, Update reads the
 * room each frame, and the button handlers turn taps into player properties, play-state changes
 * and record updates. The doodle's record becomes usable in steps through dbReady: a prepared
 * record or a finished fetch raises it to 2, UpdateDoodleArtist then to 3, and only from there on
 * are plays, likes and reports counted. The right answer is TurnState::answers[0] throughout,
 * compared as text. A visible panelResult means the guess is settled, which the guess handlers and
 * the time-up check test first.
 */
#include "game/quiz/quiz_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/lifetime.h"
#include "engine/world.h"
#include "game/backend/nc_artist.h"
#include "game/backend/nc_doodle.h"
#include "game/config/fb_remote_config.h"
#include "game/drawing/draw_tracer.h"
#include "game/frame/game.h"
#include "game/frame/rand.h"
#include "game/frame/util.h"
#include "game/match/chat_bubble.h"
#include "game/match/no_play_to_quit.h"
#include "game/match/online_manager.h"
#include "game/match/player_property.h"
#include "game/match/pun_ex.h"
#include "game/match/room_property.h"
#include "game/match/turn_log.h"
#include "game/match/turn_state.h"
#include "game/match/ui_players.h"
#include "game/quiz/quiz_fetcher.h"
#include "game/sound/sound_manager.h"
#include "game/widgets/confetti.h"

namespace quibbo {
namespace {

PunClient* Pun() {
  OnlineManager* online = OnlineManager::I();
  return online ? &online->Pun() : nullptr;
}

void Play(SE effect) {
  if (SoundManager* sound = SoundManager::I()) sound->SoundPlay(effect, 0.6f, 1.0f);
}

bool Visible(const engine::Object* o) { return o && o->ActiveSelf(); }
void SetVisible(engine::Object* o, bool visible) {
  if (o) o->SetActive(visible);
}
void SetText(engine::UiText* label, const std::string& text) {
  if (label) label->text = text;
}

void SetIdleWatch(bool watch) {
  if (NoPlaytoQuit* idle = NoPlaytoQuit::I()) idle->SetWatch(watch);
}

}  // namespace

const std::array<SE, 5> QuizManager::seWrongs = {SE::Wrong, SE::Zukkoke, SE::TimeOver, SE::Stupid1Tin,
                                                 SE::Stupid5Byowon};

QuizManager::~QuizManager() {
  // The next scene's panel may have taken instance_ in its Start before this one goes, so only the
  // current holder clears it.
  if (instance_ == this) instance_ = nullptr;
}

void QuizManager::OnDestroy() {
  if (instance_ == this) instance_ = nullptr;
  MatchScenes::quizManager.Unregister(*this);
}

// ---- set-up ----

void QuizManager::Start() {
  instance_ = this;
  MatchScenes::quizManager.Register(*this, *this);
  SetVisible(panelQuiz, true);
  PlaySceneLink* play = MatchScenes::play.Get();
  if (play && play->UIPlayers()) play->UIPlayers()->SetupPlayersY(false);
  // Has to come before the early return below, so that a player who enters a decided turn still
  // gets the four choices.
  SetupLetters();
  SetVisible(buttonKick, false);
  SetVisible(buttonLike, false);
  SetText(textSec, std::to_string(play ? play->GetTimeLimit() : 0));
  SetText(textDrawer, "");
  PunClient* pun = Pun();
  if (play && play->IsStateNextTurn()) {
    // Entered while the turn is already decided: watch until the next one.
    SetIdleWatch(false);
    Play(SE::CuteSad);
    if (pun) PlayerProperty::SetFinish(*pun, pun->LocalPlayer(), Finish::Entry);
    return;
  }
  SetIdleWatch(true);
  ShowMessage(
      Util::JpEn("なにをかいてるのかな？\n答えをえらんで当ててね！", "What is this?\nPick an answer and guess!"));
  Play(SE::Hyokkori);
}

void QuizManager::SetupLetters() {
  for (int k = 0; k < answerCount; ++k) SetText(textAnswers[k], TurnState::answers[k]);
  // The turn's derivation gave the shared generator back this device's own
  // state, so each device shows the four answers in an order of its own.
  for (int i = 0; i < answerCount; ++i) {
    // The partner comes from all four positions; j equal to i leaves that label as it is. Swapping
    // only reorders the texts, so no answer is lost or doubled here.
    int j = Rand::I(0, answerCount);
    if (textAnswers[i] && textAnswers[j]) std::swap(textAnswers[i]->text, textAnswers[j]->text);
  }
  // Logged after the shuffle, so the entry holds the order on screen; a missing label is logged as
  // empty text.
  for (int k = 0; k < answerCount; ++k) TurnLog::current.shown[k] = textAnswers[k] ? textAnswers[k]->text : "";
}

void QuizManager::ShowMessage(const std::string& text) {
  SetText(textMessage, text);
  SetVisible(panelMessage, true);
}

void QuizManager::ShowResult(const std::string& text) {
  SetText(textResult, text);
  SetVisible(panelResult, true);
  SetIdleWatch(false);
}

int QuizManager::CorrectAnswerIndex() const {
  for (int i = 0; i < answerCount; ++i) {
    if (textAnswers[i] && textAnswers[i]->text == TurnState::answers[0]) return i;
  }
  return -1;
}

// ---- per frame ----

void QuizManager::Update() {
  PunClient* pun = Pun();
  PlaySceneLink* play = MatchScenes::play.Get();
  // The helpers below use Pun(), CurrentRoom() and the play link without checks of their own, so
  // this return has to stay ahead of them.
  if (!pun || !pun->InRoom() || !play) return;
  // These three stop once the turn is decided. A record still loading at that moment stays at
  // dbReady 2, and IsDBReady remains false for it.
  if (!play->IsStateNextTurn()) {
    UpdateGuide();
    UpdateButtonGuide();
    UpdateDoodleArtist();
  }
  UpdatePoint();
  // Runs after UpdateDoodleArtist, so a record that becomes ready in this frame can start its
  // replay in the same frame.
  UpdateTracer();
  UpdateTimeUp(UpdateSeconds());
}

void QuizManager::UpdateGuide() {
  if (guideCase != 0) return;
  // The intro closes on the frame guideStep reaches guideFrames, or at once when OnMessage has
  // hidden it. guideCase then becomes 1, and later messages are not timed here.
  if (Visible(panelMessage) && ++guideStep < guideFrames) return;
  SetVisible(panelMessage, false);
  guideCase = 1;
  guideStep = 0;
}

void QuizManager::UpdateButtonGuide() {
  if (guideAnswers < 0 || !textAnswers[0]) return;
  const float x = textAnswers[0]->GetObject().Parent()->LocalScale().x;
  // Eases a quarter of the way back to 1 each frame: 1.2 goes to 1.15, then to 1.1125. The first
  // button's scale stands for all four, which are set together.
  SetAnswerScales(x + (1 - x) * 0.25f);
  ++guideAnswers;
  // A double pulse every 256 frames once the player has hesitated for a while.
  if (guideAnswers >= 900 && (guideAnswers % 256 == 8 || guideAnswers % 256 == 40)) SetAnswerScales(1.2f);
}

void QuizManager::SetAnswerScales(float scale) {
  for (engine::UiText* label : textAnswers) {
    if (label && label->GetObject().Parent()) Util::SetS(*label->GetObject().Parent(), scale);
  }
}

void QuizManager::UpdateDoodleArtist() {
  PlaySceneLink* play = MatchScenes::play.Get();
  if (play->TimeSec() <= 0) return;
  // doodleObj is set as soon as a prepared record is taken or a fetch starts, so the search ends
  // there. An empty id leaves it null, and the next frame looks again.
  if (!doodleObj) {
    const PunClient& pun = *Pun();
    const net::rooms::Room& room = *pun.CurrentRoom();
    std::string id = RoomProperty::GetTraceDoodleID(room).value_or("");
    if (id.empty()) {
      // A live drawer publishes its record's id once the record exists.
      if (const net::rooms::Player* drawer = PunEx::GetPlayer(pun, RoomProperty::GetDrawerPunID(room))) {
        id = PlayerProperty::GetDoodleID(*drawer).value_or("");
      }
    }
    if (!id.empty() && !TakePrepared(id)) StartFetch(id);
  }
  // Passes once: dbReady is 0 while a fetch runs and 3 from here on. TakePrepared adds its 2 just
  // above, so a prepared doodle gets its name shown in the same frame.
  if (dbReady != 2) return;
  dbReady = 3;
  SetText(textDrawer, drawerObj ? NCArtist::GetNickName(*drawerObj) : "");
  SetVisible(buttonKick, !NCArtist::HasReported(doodleObj->ObjectId()));
}

bool QuizManager::TakePrepared(const std::string& doodleID) {
  // The lone master's doodle came from the doodle source's page, its author
  // included: loading it again would only ask the backend for the same record.
  const QuizFetcher* source = QuizFetcher::I();
  // Both records must be present, because dbReady 2 stands for doodle and author together.
  if (!source || !source->ready || !source->qDoodle || !source->qArtist) return false;
  if (source->qDoodle->ObjectId() != doodleID) return false;
  doodleObj = source->qDoodle;
  drawerObj = source->qArtist;
  dbReady += 2;
  return true;
}

void QuizManager::StartFetch(const std::string& doodleID) {
  // Assigned before the load completes, which keeps UpdateDoodleArtist from starting a second
  // fetch. For the same reason a non-null doodleObj does not mean loaded data; IsDBReady is the
  // test for that.
  doodleObj = std::make_shared<net::backend::BackendObject>(NCDoodle::kClassName, doodleID);
  NCDoodle::LoadFetch(doodleObj, false, engine::IfAlive(*this, [this] {
                        drawerObj = NCDoodle::GetArtist(doodleObj);
                        dbReady += 2;
                      }));
}

void QuizManager::UpdatePoint() {
  // resultEarned is also the latch: the points are worked out in the first frame that has a place,
  // and a later change in the player count does not alter them.
  if (resultEarned >= 0) return;
  PunClient& pun = *Pun();
  const net::rooms::Room& room = *pun.CurrentRoom();
  const int place = RoomProperty::GetPlace(room, pun.LocalPlayer());
  if (place <= 0) return;
  // With 4 players, places 1, 2 and 3 give 3, 2 and 1 points, and place 4 gives 0, raised to 1.
  // The doubling comes after the clamp, so the final round pays 2, 4 or 6.
  resultEarned = std::clamp(room.PlayerCount() - place, 1, 3);
  if (RoomProperty::GetRound(room) == Game::finalRound) resultEarned *= 2;
  TurnLog::current.place = place;
  TurnLog::current.earned = resultEarned;
  PlayerProperty::SetEarned(pun, pun.LocalPlayer(), resultEarned);
}

void QuizManager::UpdateTracer() {
  DrawTracer* tracer = DrawTracer::I();
  if (!tracer || tracer->dpdListList()) return;
  // A live drawer is handed over at once by player id, while a recorded doodle waits for IsDBReady
  // because the tracer is given the record itself.
  if (RoomProperty::GetTraceDoodleID(*Pun()->CurrentRoom()).value_or("").empty()) {
    tracer->SetDrawerID(TurnState::drawerPunID);
  } else if (IsDBReady()) {
    tracer->SetDoodle(*doodleObj, static_cast<float>(FbRemoteConfig::TimeLimit() - 10), 5);
  }
}

int QuizManager::UpdateSeconds() {
  PlaySceneLink* play = MatchScenes::play.Get();
  float t = play->GetStateNextTurnTimeLeft();
  // A negative value means no next-turn countdown is running, so the label shows what is left of
  // the turn's own limit.
  if (t < 0) t = static_cast<float>(play->GetTimeLimit()) - play->TimeSec();
  // Rounds up to whole seconds: 3.2 becomes 4.19 and shows 4, and 0.5 still shows 1. Time past the
  // limit is negative and is held at 0.
  const int shown = std::max(0, static_cast<int>(std::trunc(t + 0.99f)));
  if (!textSec) return shown;
  engine::Object& label = textSec->GetObject();
  if (textSec->text != std::to_string(shown)) {
    textSec->text = std::to_string(shown);
    // The last ten seconds each land with a bump.
    if (shown <= 10) Util::SetS(label, 2);
  }
  const float s = Util::SX(label);
  // A bump to 2 is eased in the same frame, so it leaves here as 1.75 and is 1.5625 one frame
  // later.
  Util::SetS(label, s + (1 - s) * 0.25f);
  return shown;
}

void QuizManager::UpdateTimeUp(int shown) {
  // The intro overlay holds the time-up back until it closes.
  if (Visible(panelMessage)) return;
  // ShowResult makes panelResult visible, so the time-up runs once, and an earlier result keeps it
  // from running at all.
  if (shown != 0 || ResultShown()) return;
  ShowTimeUp();
}

void QuizManager::ShowTimeUp() {
  const std::string& answer = TurnState::answers[0];
  SetText(textAnswer, answer);
  ShowResult(Util::JpEn("じかんぎれ\n" + answer + "\nでした", "Time's up!\nThe answer is\n" + answer));
  PlayWrongSound();
  if (IsDBReady()) NCDoodle::Play(doodleObj, false);
  SetVisible(buttonLike, true);
}

// ---- the guess ----

void QuizManager::OnAnswers(int index) {
  // Any tap ends the pulse, even one refused below. The scale is reset here because
  // UpdateButtonGuide no longer eases once the counter is negative.
  guideAnswers = -1;
  SetAnswerScales(1);
  if (ResultShown()) return;
  if (index < 0 || index >= answerCount || !textAnswers[index]) return;
  // CheckAnswer reads textAnswer, so the tapped text must be in it before the calls below.
  SetText(textAnswer, textAnswers[index]->text);
  TurnLog::current.guess = textAnswers[index]->text;
  TurnLog::current.right = CheckAnswer();
  if (CheckAnswer()) {
    ShowCorrect();
  } else {
    WrongAnswerShowCorrect();
  }
}

bool QuizManager::CheckAnswer() const { return textAnswer && textAnswer->text == TurnState::answers[0]; }

bool QuizManager::ResultShown() const { return Visible(panelResult); }

bool QuizManager::ShowCorrect() {
  if (ResultShown()) return false;
  if (PunClient* pun = Pun()) PlayerProperty::SetFinish(*pun, pun->LocalPlayer(), Finish::Right);
  if (PlaySceneLink* play = MatchScenes::play.Get()) {
    play->SetStateNextTurn(Util::JpEn("せいかい！", "Correct!"), false);
  }
  Confetti::Create({0, 0}, 24);
  Play(SE::Right);
  if (IsDBReady()) NCDoodle::Play(doodleObj, true);
  return true;
}

void QuizManager::WrongAnswerShowCorrect() {
  if (ResultShown()) return;
  const std::string& answer = TurnState::answers[0];
  if (PlaySceneLink* play = MatchScenes::play.Get()) {
    play->SetStateNextTurn(Util::JpEn("せいかいは\n" + answer + "\nでした", "The answer is\n" + answer), false);
  }
  PlayWrongSound();
  if (IsDBReady()) NCDoodle::Play(doodleObj, false);
  if (PunClient* pun = Pun()) PlayerProperty::SetFinish(*pun, pun->LocalPlayer(), Finish::Wrong);
}

void QuizManager::PlayWrongSound() { Play(seWrongs[Rand::I(0, static_cast<int>(seWrongs.size()))]); }

void QuizManager::OnGiveUp() {
  SetText(textAnswer, TurnState::answers[0]);
  SetText(textAdjective, TurnState::adjects[0]);
  // Called directly and not through CheckAnswer, which would find the answer just revealed and
  // count giving up as right.
  WrongAnswerShowCorrect();
}

void QuizManager::OnMessage() { SetVisible(panelMessage, false); }

// ---- chat, report, like ----

void QuizManager::OnChat(int index) {
  PlaySceneLink* play = MatchScenes::play.Get();
  PunClient* pun = Pun();
  if (!play || !pun) return;
  // Once the turn is decided the room may chat faster.
  const bool over = play->GetTimeLimit() - play->TimeSec() <= 0 || play->IsStateNextTurn();
  const float interval = over ? 0.5f : 1.5f;
  const float now = GetWorld().Time().TimeSinceLevelLoad();
  // After a phrase at 10.0 the next one passes from 11.5, or from 10.5 once the turn is decided.
  // An early tap is dropped, not queued.
  if (now < chatLastTime + interval) return;
  chatLastTime = now;
  PlayerProperty::SetChatMessage(*pun, pun->LocalPlayer(), index + 1);
}

void QuizManager::OnKick(int index) {
  if (index == kickOpen) {
    // Over everything the scene shows, the players panel and the quit button included.
    if (panelKick) panelKick->SetAsLastSibling();
    SetVisible(panelKick, true);
    Play(SE::Strike);
  } else if (index >= 1 && index <= 3) {
    SendKickReason(index);
    Play(SE::Strike);
  } else if (index == kickCancel) {
    SetVisible(panelKick, false);
    Play(SE::Cancel);
  }
}

void QuizManager::SendKickReason(int reasonID) {
  if (PunClient* pun = Pun()) PlayerProperty::SetKick(*pun, pun->LocalPlayer(), TurnState::drawerPunID);
  if (IsDBReady()) NCDoodle::Report(doodleObj, reasonID, false);
  UploadDoodleArtist();
  SetVisible(panelKick, false);
  // UpdateDoodleArtist shows this button only in its single step to dbReady 3, so hiding it after
  // a report lasts for the turn.
  SetVisible(buttonKick, false);
}

void QuizManager::OnLike() {
  if (!IsDBReady()) return;
  NcObject my = NCArtist::GetMyObj();
  if (!my || NCArtist::IsLike(*my, doodleObj->ObjectId())) return;
  SetText(textLike, "♥");
  Play(SE::Fafafarn);
  NCDoodle::Like(doodleObj, false);
}

void QuizManager::ShowDrawerFinished() {
  // The like button doubles as the mark that this has run. ShowTimeUp shows it too, so no bubble
  // appears after a time-up.
  if (Visible(buttonLike)) return;
  SetVisible(buttonLike, true);
  if (textDrawer) {
    const engine::Vec3 at = textDrawer->GetObject().Position();
    ChatBubble::Create(Util::JpEn("できた！", "Done!"), {at.x, at.y - 200}, 1);
  }
  Play(SE::OK);
}

void QuizManager::UploadDoodleArtist(std::function<void()> callback) {
  if (IsDBReady()) {
    NCDoodle::Save(doodleObj, false);
    if (drawerObj) NCArtist::Save(drawerObj, false);
    if (NcObject my = NCArtist::GetMyObj()) NCArtist::Save(my, false);
  }
  // Runs even when no record was ready to save, and does not wait for the saves above to complete.
  if (callback) callback();
}

}  // namespace quibbo
