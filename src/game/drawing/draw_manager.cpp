/*
 * Turns the drawer's touches into timed stroke lines and keeps the canvas, the line list and the
 * published player properties in step. Update hands the first touch to StartDraw, MoveDraw and
 * EndDraw; EndDraw closes the last line and SendDataList publishes it under its index. Undo, clear
 * and finish travel the same way, as lines of a single code word, so a replay needs only the lines
 * in order. When a drawing is sealed, the open stroke must be closed first, because the Terminate
 * line has to be the last one; the flattened lines are then saved with the doodle record.
 */
#include "game/drawing/draw_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/object.h"
#include "game/backend/nc_artist.h"
#include "game/backend/nc_doodle.h"
#include "game/canvas/save_image.h"
#include "game/canvas/stroke_arrays.h"
#include "game/frame/game.h"
#include "game/frame/rand.h"
#include "game/frame/util.h"
#include "game/match/no_play_to_quit.h"
#include "game/match/online_manager.h"
#include "game/match/player_property.h"
#include "game/match/room_property.h"
#include "game/match/scene_links.h"
#include "game/match/turn_log.h"
#include "game/match/turn_state.h"
#include "game/match/ui_players.h"
#include "game/sound/sound_manager.h"
#include "game/widgets/confetti.h"

namespace quibbo {
namespace {

void Sound(SE effect, float volume = 0.6f) {
  if (SoundManager* sound = SoundManager::I()) sound->SoundPlay(effect, volume, 1.0f);
}

// Null when there is no online manager; callers test it before touching the room or its players.
PunClient* Pun() {
  OnlineManager* online = OnlineManager::I();
  return online ? &online->Pun() : nullptr;
}

// One more finished drawing on the local artist's record, saved at once.
void CountDraw(bool repeat) {
  // Without a local artist record nothing is counted.
  if (NcObject artist = NCArtist::GetMyObj()) {
    NCArtist::IncDraws(*artist);
    NCArtist::Save(artist, repeat);
  }
}

// True for empty text as well. The ideographic space is three bytes in UTF-8, so it is matched as
// a whole before the single-byte test; the cast keeps isspace defined for bytes above 127.
bool OnlyWhiteSpace(const std::string& text) {
  std::string_view rest = text;
  constexpr std::string_view kIdeographicSpace = "\u3000";
  while (!rest.empty()) {
    if (rest.starts_with(kIdeographicSpace)) {
      rest.remove_prefix(kIdeographicSpace.size());
    } else if (std::isspace(static_cast<unsigned char>(rest.front()))) {
      rest.remove_prefix(1);
    } else {
      return false;
    }
  }
  return true;
}

constexpr const char* kAskName = "絵のなまえを入れてね";

}  // namespace

DrawManager::DrawManager(Panel panel) : panel_(panel) {}

DrawManager* DrawManager::I() { return instance_; }

// ---- set-up ----

void DrawManager::Start() {
  // Registered before the rest of the set-up, so code reached from here can already find the
  // controller through I() and the scene link.
  instance_ = this;
  MatchScenes::drawManager.Register(*this, *this);
  const bool freeDraw = Game::mode == Game::Mode::FreeDraw;
  if (panel_.panelDraw) panel_.panelDraw->SetActive(true);
  if (freeDraw) {
    if (panel_.panelTheme) panel_.panelTheme->SetActive(false);
    if (panel_.panelPlayers) panel_.panelPlayers->SetActive(false);
    // The players panel is the scene's; the name field takes its place.
    PlaySceneLink* play = MatchScenes::play.Get();
    if (play && play->UIPlayers() && play->UIPlayers()->Panel()) play->UIPlayers()->Panel()->SetActive(false);
    if (panel_.panelInput) panel_.panelInput->SetActive(true);
  }
  SetColorID(0);
  SetPenID(0);
  const std::string& adjective = TurnState::adjects[0];
  if (panel_.textTheme) {
    panel_.textTheme->text = (adjective.empty() ? "" : adjective + " ") + TurnState::currentTheme;
  }
  if (PlaySceneLink* play = MatchScenes::play.Get(); play && panel_.textSec) {
    panel_.textSec->text = std::to_string(play->GetTimeLimit());
  }
  SetupPlayers();
  if (Game::mode == Game::Mode::Online) {
    if (NoPlaytoQuit* idle = NoPlaytoQuit::I()) idle->watch = true;
    CreateDoodleRecord();
  } else if (freeDraw) {
    // Drops the record of an earlier online turn, so a free drawing can't be saved into it.
    NCDoodle::createdObject = nullptr;
    Sound(SE::Tudumi);
    ShowMessage("好きな絵をかこう");
  } else {
    Util::Error(true, "mode" + std::to_string(static_cast<int>(Game::mode)));
  }
}

void DrawManager::OnDestroy() {
  // Clears the pointer only if it is still this object; a controller that started later keeps its
  // place.
  if (instance_ == this) instance_ = nullptr;
  MatchScenes::drawManager.Unregister(*this);
}

void DrawManager::SetupPlayers() {
  PlaySceneLink* play = MatchScenes::play.Get();
  if (play && play->UIPlayers()) play->UIPlayers()->SetupPlayersY(true);
}

// While this panel is up, Update ignores touches; OnMessage hides it and lets drawing go on.
void DrawManager::ShowMessage(const std::string& text) {
  if (panel_.textMessage) panel_.textMessage->text = text;
  if (panel_.panelMessage) panel_.panelMessage->SetActive(true);
}

void DrawManager::ShowResult(const std::string& text) {
  if (panel_.textResult) panel_.textResult->text = text;
  if (panel_.panelResult) panel_.panelResult->SetActive(true);
  if (NoPlaytoQuit* idle = NoPlaytoQuit::I()) idle->watch = false;
}

void DrawManager::OnMessage() {
  if (panel_.panelMessage) panel_.panelMessage->SetActive(false);
}

// ---- colour and pen ----

void DrawManager::OnSelectColor(int color) {
  if (drawFinished_ || color < 0 || color >= kPaletteSize) return;
  Sound(SE::Puyon);
  SetColorID(color);
}

void DrawManager::OnSelectPen() {
  if (drawFinished_) return;
  // Steps through the pens in order and wraps from the last one back to 0.
  SetPenID((penID_ + 1) % kPenCount);
  Sound(SE::Puyon);
}

void DrawManager::SetColorID(int color) {
  // The open line already carries the old colour in its first word. Closing it before the change
  // keeps what is replayed the same as what is on the canvas.
  EndDraw();
  colorID_ = color;
  for (int cid = 0; cid < kPaletteSize; ++cid) {
    engine::UiButton* chip = panel_.buttonColors[static_cast<std::size_t>(cid)];
    float side = cid == colorID_ ? kChipSelected : kChipOther;
    if (chip) chip->size = {side, side};
  }
  if (panel_.simpleDraw) panel_.simpleDraw->Tool().SetColor(GetColor(colorID_), IsWhite(colorID_));
}

void DrawManager::SetPenID(int pid) {
  // Closes the open stroke for the same reason as in SetColorID: the pen is recorded once per
  // line.
  EndDraw();
  penID_ = pid;
  if (panel_.textPenSize) panel_.textPenSize->style.size = static_cast<float>(GetPenIndicatorFontSize(pid));
  if (panel_.simpleDraw) panel_.simpleDraw->Tool().SetBrushSize(GetPenWidth(pid));
}

// ---- every frame ----

bool DrawManager::Online() const { return Game::mode == Game::Mode::Online; }

float DrawManager::TimeSec() const {
  PlaySceneLink* play = MatchScenes::play.Get();
  return play ? play->TimeSec() : 0.0f;
}

// The countdown and the points run even while a panel is shown or the drawing is finished; only
// touches are held back then.
void DrawManager::Update() {
  PunClient* pun = Pun();
  if (pun == nullptr || !pun->InRoom()) return;
  // Online, the clock and the touches wait for the doodle record, which CreateDoodleRecord
  // requests and the finished drawing is saved into.
  if (Online() && NCDoodle::createdObject == nullptr) return;
  UpdateEarned();
  UpdateCountdown();
  const bool panelShown = (panel_.panelMessage && panel_.panelMessage->ActiveSelf()) ||
                          (panel_.panelResult && panel_.panelResult->ActiveSelf());
  const engine::Input* input = engine::Input::Current();
  if (panelShown || drawFinished_ || input == nullptr || input->TouchCount() == 0) return;
  HandleTouch(input->GetTouch(0));
}

void DrawManager::UpdateEarned() {
  // -1 means not counted yet. Once set, the points are never worked out again, so they are
  // published at most once per turn.
  if (resultEarned_ >= 0) return;
  // Dereferenced without a test because Update has already made sure of the client and the room.
  PunClient& pun = *Pun();
  const net::rooms::Room& room = *pun.CurrentRoom();
  const int round = RoomProperty::GetRound(room);
  if (round <= 0 || !RoomProperty::IsEveryoneFinished(room)) return;
  // The master's turn change brings the next round with it while this drawer still waits to
  // reload: after the last uncounted turn that round is 1, and this turn's right answers must not
  // count in it.
  if (RoomProperty::GetTurn(room) != TurnState::turnCount) return;
  resultEarned_ = DrawerEarned(RoomProperty::GetNumberOfRightAnswer(room), round);
  TurnLog::current.earned = resultEarned_;
  PlayerProperty::SetEarned(pun, pun.LocalPlayer(), resultEarned_);
}

int DrawManager::DrawerEarned(int rightAnswers, int round) {
  // Three right answers earn 3 points in an ordinary round and 6 in the final one.
  return rightAnswers * (round == Game::finalRound ? 2 : 1);
}

void DrawManager::UpdateCountdown() {
  PlaySceneLink* play = MatchScenes::play.Get();
  if (play == nullptr) return;
  // A negative value means no closing countdown is running, so the label shows the turn's own time
  // instead.
  float t = play->GetStateNextTurnTimeLeft();
  if (t < 0) t = play->TimeLeft();
  // Rounds up to whole seconds: 9.2 left shows 10, and 0 appears only when less than about a
  // hundredth of a second remains. Negative time is held at 0.
  const int seconds = std::max(0, static_cast<int>(t + 0.99f));
  if (panel_.textSec) {
    engine::Object& label = panel_.textSec->GetObject();
    if (seconds != shownSec_) {
      shownSec_ = seconds;
      panel_.textSec->text = std::to_string(seconds);
      // In the last ten seconds each new number jumps to double size. The lines below then take
      // away a quarter of the excess every frame: 2, 1.75, 1.5625 and so on towards 1.
      if (seconds <= 10) Util::SetS(label, kPopScale);
    }
    const float s = Util::SX(label);
    Util::SetS(label, s + (1 - s) * kPopReturn);
  }
  // drawFinished_ makes this fire once, since TimeUp sets it first and the clock stays at 0 for
  // many frames.
  if (seconds <= 0 && !drawFinished_) TimeUp();
}

// ---- touches and strokes ----

void DrawManager::HandleTouch(const engine::Touch& touch) {
  switch (touch.phase) {
    case engine::TouchPhase::Began:
      Sound(SE::Pi);
      StartDraw(touch.position);
      break;
    case engine::TouchPhase::Moved: MoveDraw(touch.position); break;
    case engine::TouchPhase::Ended:
    // A touch the system takes away ends the stroke as a release would: a line
    // left open would never be published and would stall every replay.
    case engine::TouchPhase::Canceled: EndDraw(); break;
    case engine::TouchPhase::Stationary: break;
  }
}

void DrawManager::StartDraw(engine::Vec2 p) {
  if (!panel_.simpleDraw) return;
  SimpleDrawingTool& tool = panel_.simpleDraw->Tool();
  // The tool decides first. A refused start adds no line, so each open stroke on the canvas has
  // its line at the back of the list.
  if (!tool.StartDraw(p, false)) return;
  lastTouchP = p;
  engine::Vec2 rate;
  // Points are stored relative to the canvas, and DrawTracer converts them back for its own
  // canvas.
  tool.ConvertScreenPtoCanvasRate(p, rate);
  // The line starts with the colour and pen now selected, which is why both setters close a stroke
  // before changing them.
  drawPointDataListList.push_back(DrawLineData::Create(colorID_, penID_, rate, TimeSec()));
}

void DrawManager::MoveDraw(engine::Vec2 p) {
  if (!panel_.simpleDraw) return;
  SimpleDrawingTool& tool = panel_.simpleDraw->Tool();
  // False when no stroke is open, which also guards back() below against an empty list.
  if (!tool.MoveDraw(p, false)) return;
  lastTouchP = p;
  engine::Vec2 rate;
  tool.ConvertScreenPtoCanvasRate(p, rate);
  DrawLineData::AddNewPoint(drawPointDataListList.back(), rate, TimeSec());
  // Long strokes travel in pieces, each a line of its own from where the last one ended.
  if (drawPointDataListList.back().size() > kSplitWords) {
    EndDraw();
    StartDraw(lastTouchP);
  }
}

// May be called at any time, and many methods do so before changing state. When the tool has no
// stroke to end it returns false, and nothing is recorded or sent.
void DrawManager::EndDraw() {
  if (!panel_.simpleDraw) return;
  SimpleDrawingTool& tool = panel_.simpleDraw->Tool();
  // One pixel away in a random direction, so that a tap draws a dot.
  const engine::Vec2 e = lastTouchP + Rand::UV2();
  if (!tool.EndDraw(e)) return;
  engine::Vec2 rate;
  tool.ConvertScreenPtoCanvasRate(e, rate);
  // The closing words must be in the line before it is sent, because SendDataList encodes it as it
  // stands.
  DrawLineData::AddLastPoint(drawPointDataListList.back(), rate, TimeSec());
  SendDataList();
}

// Publishes the last line only, so it has to run once after every finished line and before another
// is pushed; otherwise an index is skipped and a replay waits there.
void DrawManager::SendDataList() {
  PunClient* pun = Pun();
  if (pun == nullptr || drawPointDataListList.empty()) return;
  std::vector<std::int32_t> words = EncodeLine(drawPointDataListList.back());
  const int index = static_cast<int>(drawPointDataListList.size()) - 1;
  PlayerProperty::SetLineData(*pun, pun->LocalPlayer(), index, words);
  // Moves the words into the log, so this must come after SetLineData has used them.
  TurnLog::current.linesSent.push_back(std::move(words));
}

// Pushes a new last line, so an open stroke must be closed beforehand; otherwise later points
// would be added to the control line.
void DrawManager::AddControlLine(CodeX code) {
  drawPointDataListList.push_back(DrawLine{DrawPointData(TimeSec(), code)});
  SendDataList();
}

void DrawManager::OnUndo() {
  if (drawFinished_) return;
  // Ends the stroke in progress first, so its line is published ahead of the Undo that follows.
  EndDraw();
  if (panel_.simpleDraw) panel_.simpleDraw->Tool().Undo();
  // With no line recorded, a replay has nothing to take back, so no code is sent.
  if (drawPointDataListList.empty()) return;
  AddControlLine(CodeX::Undo);
  Sound(SE::Puyon);
}

void DrawManager::OnClear() {
  if (drawFinished_) return;
  // As in OnUndo, the stroke's own line must go out before the Clear code.
  EndDraw();
  if (panel_.simpleDraw) panel_.simpleDraw->Tool().Clear();
  if (drawPointDataListList.empty()) return;
  AddControlLine(CodeX::Clear);
  Sound(SE::Puyon);
}

void DrawManager::SendDataListFinish() { AddControlLine(CodeX::Terminate); }

// ---- the doodle record, points, finishing ----

void DrawManager::CreateDoodleRecord() {
  // Cleared at once, so that Update holds the turn until this turn's record arrives and not the
  // previous one's.
  NCDoodle::createdObject = nullptr;
  const std::string theme = TurnState::currentTheme, adjective = TurnState::adjects[0];
  // The theme and adjective are captured by value, as the shared turn state may have moved on when
  // the save answers. IfAlive wraps the callback because it uses `this`.
  NCDoodle::CreateSave(theme, adjective, {}, std::nullopt, engine::IfAlive(*this, [this, theme, adjective] {
                         if (PunClient* pun = Pun(); pun && NCDoodle::createdObject) {
                           PlayerProperty::SetDoodleID(*pun, pun->LocalPlayer(),
                                                       NCDoodle::createdObject->ObjectId());
                           TurnLog::current.doodleId = NCDoodle::createdObject->ObjectId();
                         }
                         Sound(Rand::Bool(0.5f) ? SE::Don : SE::Tudumi, 0.8f);
                         ShowMessage((adjective.empty() ? "" : adjective + " ") + theme +
                                     "\nをかいてね！\nみんなわかるかな？");
                       }));
}

void DrawManager::ExportImage() {
  if (panel_.simpleDraw) SaveImage::SaveTextureJpg(panel_.simpleDraw->Tool().GetCurrentBuffer());
}

void DrawManager::TimeUp() {
  // Set first, so that Update neither takes further touches nor calls TimeUp again.
  drawFinished_ = true;
  // Free draw only freezes the canvas and asks for a name. finishSent_ stays false, so
  // OnFinishSolo can still publish the drawing.
  if (!Online()) {
    ShowMessage(kAskName);
    EndDraw();
    return;
  }
  PlaySceneLink* play = MatchScenes::play.Get();
  // When the turn is already moving on, the finish button has sealed and uploaded the drawing.
  if (play == nullptr || play->IsStateNextTurn()) return;
  play->SetStateNextTurn("できあがり...？", true);
  // EndDraw ignores drawFinished_, so a stroke still under the finger is published before the
  // Terminate line.
  EndDraw();
  SealDrawing();
  UploadDoodleImage([] { Sound(SE::Stupid1Tin); });
}

void DrawManager::Celebrate() {
  Confetti::Create({0, 0}, 24);
  if (PunClient* pun = Pun()) PlayerProperty::SetFinish(*pun, pun->LocalPlayer(), Finish::Finish);
  Sound(SE::Shakiin);
}

bool DrawManager::MayFinish(std::size_t minLines) {
  // A second finish would send a second Terminate line and count the drawing twice.
  if (finishSent_) return false;
  // Closing the stroke first lets it count towards `minLines`. Lines are counted, not strokes: a
  // long stroke split in three counts as three, and Undo and Clear lines count too.
  EndDraw();
  if (drawPointDataListList.size() >= minLines) return true;
  Sound(SE::Error);
  return false;
}

// Expects the open stroke to be closed already. finishSent_ bars a second finish, while
// drawFinished_ stops drawing, undo, clear and colour or pen changes.
void DrawManager::SealDrawing() {
  SendDataListFinish();
  finishSent_ = true;
  drawFinished_ = true;
  ExportImage();
}

void DrawManager::OnFinish() {
  if (!MayFinish(kMinLinesOnline)) return;
  if (PlaySceneLink* play = MatchScenes::play.Get()) play->SetStateNextTurn("できあがり！", false);
  SealDrawing();
  // The Finish property and the confetti wait for the upload to report back; only the seal happens
  // at once.
  UploadDoodleImage(engine::IfAlive(*this, [this] { Celebrate(); }));
}

void DrawManager::UploadDoodleImage(std::function<void()> then) {
  // Counted before the record is looked at, so the artist's total doesn't depend on the upload.
  CountDraw(false);
  if (NCDoodle::createdObject == nullptr) return;
  std::vector<std::int32_t> flat = FlattenDrawing(drawPointDataListList);
  NCDoodle::Words words = flat.empty() ? NCDoodle::Words() : NCDoodle::Words(std::move(flat));
  // Keeps its own handle to the record, because createdObject is shared and is reset by the next
  // drawing while this save may still be running.
  NcObject record = NCDoodle::createdObject;
  NCDoodle::FinishSave(record, std::move(words), [record, then = std::move(then)] {
    if (PunClient* pun = Pun()) PlayerProperty::SetDoodleID(*pun, pun->LocalPlayer(), record->ObjectId());
    if (then) then();
  });
}

// The callback also runs when there is no record to save, so a caller waiting on it can go on.
void DrawManager::UploadDoodleArtist(std::function<void()> callback) {
  if (NcObject artist = NCArtist::GetMyObj()) NCArtist::Save(artist, false);
  if (NCDoodle::createdObject) {
    NCDoodle::Save(NCDoodle::createdObject, true, std::move(callback));
  } else if (callback) {
    callback();
  }
}

// ---- free draw: the name and the publish ----

std::string DrawManager::CleanTypedName(const std::string& text) {
  std::string noBreaks;
  for (char c : text) {
    // Dropping single bytes can't damage UTF-8 text, since line breaks never occur inside a longer
    // character.
    if (c != '\n' && c != '\r') noBreaks += c;
  }
  return NCExtension::RemoveRegexMeta(noBreaks, "");
}

std::string DrawManager::LimitName(const std::string& text) { return Game::GetLimitedLettersString(text); }

void DrawManager::OnInput() {
  Sound(SE::Pi);
  if (!panel_.inputTheme) return;
  std::string cleaned = CleanTypedName(panel_.inputTheme->Text());
  // Writes the field back only when something was removed.
  if (cleaned != panel_.inputTheme->Text()) panel_.inputTheme->SetText(cleaned);
}

void DrawManager::OnInputEnd() {
  if (!panel_.inputTheme) return;
  std::string limited = LimitName(panel_.inputTheme->Text());
  // Text that already fits is left alone, and the hint appears only when something had to go.
  if (limited == panel_.inputTheme->Text()) return;
  panel_.inputTheme->SetText(limited);
  ShowMessage("絵のなまえはひらがな カタカナで入れてください");
}

void DrawManager::OnFinishSolo() {
  if (!MayFinish(kMinLinesSolo)) return;
  const std::string name = panel_.inputTheme ? panel_.inputTheme->Text() : std::string();
  // A missing field gives an empty name and is refused here too. Nothing is sealed yet, so the
  // player can enter a name and press again.
  if (OnlyWhiteSpace(name)) {
    ShowMessage(kAskName);
    Sound(SE::Error);
    return;
  }
  if (PlaySceneLink* play = MatchScenes::play.Get()) play->SetStateNextTurn("できあがり！", true);
  SealDrawing();
  // The free drawing's count is kept with the panel's retry, as its record is.
  CountDraw(true);
  // Flattened after SealDrawing, so the saved words include the Terminate line.
  std::vector<std::int32_t> flat = FlattenDrawing(drawPointDataListList);
  NCDoodle::CreateSaveOriginal(name, {}, NCDoodle::Words(std::move(flat)),
                               engine::IfAlive(*this, [this] { Celebrate(); }));
}

}  // namespace quibbo
