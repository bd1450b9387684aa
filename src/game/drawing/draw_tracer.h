// Replays a drawing on a canvas word by word, in the timing its stroke words
// carry, optionally faster. Live: a guesser fetches the drawer's published
// lines ("a0", "a1", ...) from the drawer's player properties, strictly in
// order, one per frame. Recorded: a stored doodle's flat stroke array is
// replayed as a whole, sped up to fit a span. When the drawing is complete it
// tells the guessing panel and exports the replayed image.
//
// Per frame at most one line is fetched and at most kStepBudget words are
// carried out; a replay that is on time carries out one word per frame, one
// that is kCatchUpLateSec or more behind catches up at the full budget.
// Words no recorder makes (an Init line of one word, codes 1006..1022) end
// their line, so a corrupt record cannot stall the replay for the turn.
//
// One per scene (I()); the replay clock is the play scene's match clock while
// a play scene is registered, else it advances by the frame time (the
// inspection scene, the render tool). Main thread only.
#pragma once

#include <optional>

#include "engine/behaviour.h"
#include "game/backend/nc_extension.h"
#include "game/canvas/draw_line_data.h"
#include "game/canvas/simple_drawing_tool.h"
#include "game/match/scene_links.h"

namespace quibbo {

class DrawTracer : public engine::Behaviour, public ReplayLink {
 public:
  static constexpr int kStepBudget = 20;
  static constexpr float kCatchUpLateSec = 5.0f;
  static constexpr float kMinSpeed = 1.2f;
  static constexpr float kMaxSpeed = 100.0f;

  // Replays onto `simpleDraw`, which must outlive this behaviour (put both on one object).
  explicit DrawTracer(SimpleDrawingTool& simpleDraw);

  // The scene's replayer once it has started (its panel is shown), or null.
  static DrawTracer* I();
  // True when the scene has no replayer, or it has finished.
  static bool IsFinished();

  // Live mode for the drawer with that actor number; refused once a drawing is loaded.
  void SetDrawerID(int drawerId);
  // Recorded mode for a stored doodle: replaces whatever is loaded. The replay
  // starts `offsetSec` into the drawing and is sped up so that it ends by
  // spanSec + offsetSec on the replay clock (1.2 .. 100 times).
  void SetDoodle(const net::backend::BackendObject& doodle, float spanSec, float offsetSec);
  // The same for a drawing already split into lines.
  void SetDrawPointData(Drawing lines, float spanSec, float offsetSec);

  // One frame of replay, `frameSeconds` long (Update runs it with the frame time).
  void Step(float frameSeconds);

  // None until a mode is chosen.
  const std::optional<Drawing>& dpdListList() const { return dpdListList_; }
  bool finished() const { return finished_; }
  bool ReplayFinished() const override { return finished_; }
  float speed() const { return speed_; }
  float startTime() const { return startTime_; }
  float time() const { return time_; }
  int dpdIndex() const { return dpdIndex_; }
  int index() const { return index_; }
  int drawerID() const { return drawerID_; }
  // Strokes this replay has begun to draw on the canvas (undo and clear lines,
  // and lines abandoned before their first point, are none); what a guesser has seen.
  int linesShown() const { return linesShown_; }
  SimpleDrawingTool& simpleDraw() { return simpleDraw_; }

  // Whether finishing exports the canvas as the next numbered JPEG (the game: yes).
  bool exportOnFinish = true;

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void FetchLiveLine();
  // One step of the word budget; false when nothing was due.
  bool ReplayStep(int& budget);
  void CarryOut(const DrawPointData& word);
  void StartLine();
  void NextLine();
  // Ends the line at `index_` without replaying the rest of it.
  void AbandonLine();
  engine::Vec2 ScreenOf(const DrawPointData& word) const;
  void SetFinish();

  static inline DrawTracer* instance_ = nullptr;

  SimpleDrawingTool& simpleDraw_;
  std::optional<Drawing> dpdListList_;
  float startTime_ = 0;
  float speed_ = 1;
  float time_ = 0;
  int dpdIndex_ = 0;
  int index_ = 0;
  int drawerID_ = 0;
  int linesShown_ = 0;
  bool finished_ = false;
};

}  // namespace quibbo
