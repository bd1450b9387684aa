// The drawer's side of a turn in the play scene, online or in free draw: sets
// up colour and pen, shows the theme and the countdown, turns the first
// finger's touches into strokes on the canvas and into stroke lines, publishes
// every finished line in the local player's properties ("a" + index), records
// undo, clear and finish codes, creates and saves the turn's doodle record,
// publishes the drawer's points, ends the drawing at time-up or by the finish
// button, names and publishes a free drawing, and exports the canvas image.
//
// Lives on the drawing panel's object, which the layout builds inactive: the
// set-up runs when the play scene shows the panel (the draw state), so only
// the drawer's device makes a doodle record. One per scene (I()); the play
// scene is reached through MatchScenes::play. Main thread only.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/behaviour.h"
#include "engine/input/touch.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_input_field.h"
#include "engine/ui/ui_text.h"
#include "game/canvas/draw_line_data.h"
#include "game/canvas/drawing_canvas_view.h"
#include "game/canvas/pen_palette.h"

namespace quibbo {

class DrawManager : public engine::Behaviour {
 public:
  // A stroke line is closed once it holds more than this many words (at most 53 with its end).
  static constexpr std::size_t kSplitWords = 50;
  static constexpr std::size_t kMinLinesOnline = 5;  // a finish needs at least this many lines
  static constexpr std::size_t kMinLinesSolo = 10;
  static constexpr float kChipSelected = 90, kChipOther = 70;
  static constexpr float kPopScale = 2, kPopReturn = 0.25f;

  // The drawing panel's pieces, set by its layout (layouts/draw_panel_layout).
  struct Panel {
    DrawingCanvasView* simpleDraw = nullptr;
    engine::Object* panelDraw = nullptr;
    engine::UiText* textTheme = nullptr;
    engine::UiText* textSec = nullptr;
    std::array<engine::UiButton*, kPaletteSize> buttonColors{};
    engine::UiText* textPenSize = nullptr;
    engine::Object* panelResult = nullptr;
    engine::UiText* textResult = nullptr;
    engine::Object* panelMessage = nullptr;
    engine::UiText* textMessage = nullptr;
    engine::Object* panelTheme = nullptr;
    engine::Object* panelInput = nullptr;
    engine::UiInputField* inputTheme = nullptr;
    engine::Object* panelPlayers = nullptr;  // may be null: the scene's players panel
  };

  explicit DrawManager(Panel panel);

  // The scene's drawing controller once it has started, or null.
  static DrawManager* I();

  // ---- buttons and fields of the panel ----
  void OnSelectColor(int color);
  void OnSelectPen();
  void OnUndo();
  void OnClear();
  void OnMessage();
  void OnFinish();
  void OnFinishSolo();
  void OnInput();
  void OnInputEnd();

  // ---- called by the play scene ----
  void ShowMessage(const std::string& text);
  // Also ends the idle watch: the turn is over for this player.
  void ShowResult(const std::string& text);
  void SetupPlayers();
  // Saves the artist record and the turn's doodle record, then runs `callback`.
  void UploadDoodleArtist(std::function<void()> callback);

  const Drawing& GetDPDListList() const { return drawPointDataListList; }
  int colorID() const { return colorID_; }
  int penID() const { return penID_; }
  bool drawFinished() const { return drawFinished_; }
  int resultEarned() const { return resultEarned_; }
  const Panel& panel() const { return panel_; }

  static engine::ColorF GetColor(int cid) { return quibbo::GetColor(cid); }
  static bool IsWhite(int cid) { return quibbo::IsWhite(cid); }
  static float GetPenWidth(int pid) { return quibbo::GetPenWidth(pid); }

  // The drawer's points: one per right answer, doubled in the final round.
  static int DrawerEarned(int rightAnswers, int round);

  // The name field's rules: while typing, line breaks and the regular
  // expression meta characters go; when editing ends, only kana stay.
  static std::string CleanTypedName(const std::string& text);
  static std::string LimitName(const std::string& text);

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void SetColorID(int color);
  void SetPenID(int pid);
  void HandleTouch(const engine::Touch& touch);
  void StartDraw(engine::Vec2 p);
  void MoveDraw(engine::Vec2 p);
  void EndDraw();
  void SendDataList();
  void AddControlLine(CodeX code);
  void SendDataListFinish();
  void UpdateEarned();
  void UpdateCountdown();
  void TimeUp();
  void CreateDoodleRecord();
  // A finish tap: false, with the refusal sound, once finished or with fewer lines than `minLines`.
  bool MayFinish(std::size_t minLines);
  // The drawing is done: its Terminate line goes out once and the canvas is kept as the next JPEG.
  void SealDrawing();
  void UploadDoodleImage(std::function<void()> then);
  void Celebrate();
  void ExportImage();
  float TimeSec() const;
  bool Online() const;

  Panel panel_;
  Drawing drawPointDataListList;
  int colorID_ = 0;
  int penID_ = 0;
  engine::Vec2 lastTouchP;
  bool drawFinished_ = false;
  int resultEarned_ = -1;
  int shownSec_ = -1;
  // A finish went out (Terminate sent, upload started); later finishes are refused.
  bool finishSent_ = false;

  static inline DrawManager* instance_ = nullptr;
};

}  // namespace quibbo
