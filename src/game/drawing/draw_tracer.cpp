/*
 * Replays a drawing word by word on a canvas, either live from the drawer's published lines or
 * from a recording. SetDrawerID starts the live mode, SetDoodle and SetDrawPointData the recorded
 * one; a drawerID_ of 0 marks a recording. Each frame Step sets the replay clock, fetches at most
 * one new live line and carries out the words whose time has come. dpdIndex_ and index_ point at
 * the next word, and only NextLine moves on to another line.
 */
#include "game/drawing/draw_tracer.h"

#include <algorithm>
#include <string>

#include "engine/log.h"
#include "engine/world.h"
#include "game/backend/nc_doodle.h"
#include "game/canvas/pen_palette.h"
#include "game/canvas/save_image.h"
#include "game/canvas/stroke_arrays.h"
#include "game/frame/util.h"
#include "game/match/online_manager.h"
#include "game/match/player_property.h"
#include "game/match/pun_ex.h"
#include "game/match/turn_log.h"

namespace quibbo {

DrawTracer::DrawTracer(SimpleDrawingTool& simpleDraw) : simpleDraw_(simpleDraw) {}

DrawTracer* DrawTracer::I() { return instance_; }

// With no replayer started the answer is true, so nobody waits for a replay that isn't there.
bool DrawTracer::IsFinished() { return instance_ == nullptr || instance_->finished_; }

// Registered once shown, not when built: the guessing panel that carries the
// replay canvas stays hidden on the drawer's device, and a replayer that never
// runs must not keep the turn waiting for its finish.
void DrawTracer::Start() {
  instance_ = this;
  MatchScenes::drawTracer.Register(*this, static_cast<ReplayLink&>(*this));
}

void DrawTracer::OnDestroy() {
  if (instance_ == this) instance_ = nullptr;
  MatchScenes::drawTracer.Unregister(*this);
}

void DrawTracer::Update() { Step(GetWorld().Time().DeltaTime()); }

void DrawTracer::SetDrawerID(int drawerId) {
  engine::LogInfo("SetDrawerID()");
  // The first call wins. Repeating it during a replay must not wipe the canvas and start over.
  if (dpdListList_) {
    engine::LogInfo("dpdLL already exists.");
    return;
  }
  drawerID_ = drawerId;
  dpdListList_.emplace();
  time_ = 0;
  index_ = 0;
  dpdIndex_ = 0;
  startTime_ = 0;
  speed_ = 1;
  linesShown_ = 0;
  finished_ = false;
  simpleDraw_.Clear();
}

void DrawTracer::SetDoodle(const net::backend::BackendObject& doodle, float spanSec, float offsetSec) {
  SetDrawPointData(NCDoodle::GetDrawPointData(doodle), spanSec, offsetSec);
}

void DrawTracer::SetDrawPointData(Drawing lines, float spanSec, float offsetSec) {
  // A drawing with no complete line has no last word to time it by.
  float d = 0;
  if (!lines.empty() && !lines.back().empty()) d = lines.back().back().Sec();
  const float span = spanSec + offsetSec;
  // A recording longer than the time allowed is sped up: 60 seconds into a span of 20 asks for
  // speed 3, held within the two limits. A shorter one runs at kMinSpeed.
  speed_ = d > span ? std::clamp(d / span, kMinSpeed, kMaxSpeed) : kMinSpeed;
  engine::LogInfo("SetDrawPointData() " + std::to_string(lines.size()));
  TurnLog::current.linesReceived.clear();
  for (const DrawLine& line : lines) TurnLog::current.linesReceived.push_back(EncodeLine(line));
  dpdListList_ = std::move(lines);
  // The offset is a head start: with 5, every word recorded in the first five seconds is due at
  // once.
  startTime_ = offsetSec;
  time_ = offsetSec;
  dpdIndex_ = 0;
  index_ = 0;
  linesShown_ = 0;
  finished_ = false;
  drawerID_ = 0;
  simpleDraw_.Clear();
}

void DrawTracer::Step(float frameSeconds) {
  if (!dpdListList_) return;
  if (PlaySceneLink* play = MatchScenes::play.Get()) {
    // Taken from the scene's clock rather than summed, so a slow frame causes no lasting lag.
    time_ = play->TimeSec() * speed_ + startTime_;
  } else {
    time_ += frameSeconds * speed_;
  }
  if (drawerID_ != 0) {
    OnlineManager* online = OnlineManager::I();
    if (online == nullptr || !online->Pun().InRoom()) return;
    // In live mode running out of lines means waiting, not finishing; only the drawer's Terminate
    // word ends it.
    FetchLiveLine();
  } else if (!finished_ && dpdIndex_ >= static_cast<int>(dpdListList_->size())) {
    // A recording without a Terminate word ends with its last line; one
    // without any complete line is finished at once.
    SetFinish();
  }
  // Limits the words drawn in one frame, so a long backlog is spread over several.
  int budget = kStepBudget;
  while (budget > 0) {
    --budget;
    if (!ReplayStep(budget)) break;
  }
}

void DrawTracer::FetchLiveLine() {
  const PunClient& pun = OnlineManager::I()->Pun();
  const net::rooms::Player* drawer = PunEx::GetPlayer(pun, drawerID_);
  // The number of lines held is also the index of the next one wanted.
  const int n = static_cast<int>(dpdListList_->size());
  if (drawer == nullptr || PlayerProperty::GetLineCount(*drawer) <= n) return;
  engine::LogDebug("Tracer Line=" + std::to_string(n));
  const std::vector<std::int32_t>* words = PlayerProperty::GetLineData(*drawer, n);
  if (words == nullptr) return;  // not here yet: the lines are replayed strictly in order
  dpdListList_->push_back(DecodeLine(*words));
  TurnLog::current.linesReceived.push_back(*words);
}

bool DrawTracer::ReplayStep(int& budget) {
  const Drawing& lines = *dpdListList_;
  if (dpdIndex_ >= static_cast<int>(lines.size())) return false;
  const DrawLine& line = lines[static_cast<std::size_t>(dpdIndex_)];
  if (index_ >= static_cast<int>(line.size())) return false;
  const DrawPointData word = line[static_cast<std::size_t>(index_)];
  const float late = time_ - word.Sec();
  if (late < 0) return false;
  // A word that is nearly on time ends this frame's work, so the line grows smoothly at one word a
  // frame. Words further behind leave the budget alone and are caught up in bulk.
  if (late < kCatchUpLateSec) budget = 0;
  CarryOut(word);
  return true;
}

engine::Vec2 DrawTracer::ScreenOf(const DrawPointData& word) const {
  engine::Vec2 screen;
  simpleDraw_.ConvertCanvasRatetoScreenP(word.P2(), screen);
  return screen;
}

void DrawTracer::CarryOut(const DrawPointData& word) {
  switch (word.Code()) {
    case CodeX::None:
      simpleDraw_.MoveDraw(ScreenOf(word), true);
      ++index_;
      return;
    case CodeX::Init: StartLine(); return;
    case CodeX::EndOL: {
      engine::LogDebug("EndOL");
      const DrawLine& line = (*dpdListList_)[static_cast<std::size_t>(dpdIndex_)];
      // The stroke ends at the position of the word before EndOL; max keeps the index valid when
      // EndOL comes first.
      simpleDraw_.EndDraw(ScreenOf(line[static_cast<std::size_t>(std::max(index_ - 1, 0))]));
      NextLine();
      return;
    }
    case CodeX::Undo:
      simpleDraw_.Undo();
      NextLine();
      return;
    case CodeX::Clear:
      simpleDraw_.Clear();
      NextLine();
      return;
    case CodeX::Terminate:
      engine::LogInfo("terminate");
      NextLine();
      SetFinish();
      return;
    default:
      // 1006..1022: no recorder writes these.
      Util::Error(true, "stroke word of unknown code " + std::to_string(word.x) + " ends its line");
      AbandonLine();
      return;
  }
}

void DrawTracer::StartLine() {
  const DrawLine& line = (*dpdListList_)[static_cast<std::size_t>(dpdIndex_)];
  Util::Break(index_ != 0, "Not top of dpdata");
  if (line.size() < 2) {
    Util::Error(true, "stroke line of a lone Init word skipped");
    AbandonLine();
    return;
  }
  const DrawPointData& init = line[static_cast<std::size_t>(index_)];
  // The pen is in the low four bits and the colour above them: 35 is colour 2, pen 3 and brush
  // size 3 * 7 + 16 = 37.
  const int colorID = init.y >> 4;
  simpleDraw_.SetBrushSize(static_cast<float>((init.y & 15) * 7 + 16));
  simpleDraw_.SetColor(GetColor(colorID), IsWhite(colorID));
  ++index_;
  // Reached only when the Init word stood at the very end of a longer line.
  if (index_ >= static_cast<int>(line.size())) {
    AbandonLine();
    return;
  }
  const DrawPointData& first = line[static_cast<std::size_t>(index_)];
  Util::Error(first.Code() != CodeX::None, "Not point in 2nd of data");
  // index_ stays on this point, so the next step also carries it out as a move.
  simpleDraw_.StartDraw(ScreenOf(first), true);
  ++linesShown_;
}

void DrawTracer::NextLine() {
  ++dpdIndex_;
  index_ = 0;
}

// Closes a stroke left open at its last good word and moves on, so that a bad line can't hold up
// those after it.
void DrawTracer::AbandonLine() {
  if (simpleDraw_.isDrawing()) {
    const DrawLine& line = (*dpdListList_)[static_cast<std::size_t>(dpdIndex_)];
    simpleDraw_.EndDraw(ScreenOf(line[static_cast<std::size_t>(std::max(index_ - 1, 0))]));
  }
  NextLine();
}

void DrawTracer::SetFinish() {
  // Step and a Terminate word can both lead here; the panel is told and the image exported only
  // once.
  if (finished_) return;
  finished_ = true;
  if (QuizPanelLink* quiz = MatchScenes::quizManager.Get()) quiz->ShowDrawerFinished();
  if (exportOnFinish) SaveImage::SaveTextureJpg(simpleDraw_.GetCurrentBuffer());
}

}  // namespace quibbo
