/*
 * Registers four scenes, each of which builds the real drawing-panel widgets and poses them
 * without a controller. A small behaviour on its own object does the posing: its start fills in
 * texts, chip and overlays for the chosen kind, and a later update replays a fixed list of strokes
 * through the panel's drawing tool. The strokes are kept as fractions of the canvas and become
 * screen points only while drawing, so they need a canvas that has already been placed on screen.
 */
#include "game/layouts/draw_panel_preview.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/ui_canvas.h"
#include "game/canvas/pen_palette.h"
#include "game/layouts/draw_panel_layout.h"
#include "game/layouts/look.h"
#include "game/layouts/ui_builders.h"

namespace quibbo {
namespace {

using engine::Vec2;

// `color` and `pen` are indices for the palette and pen-width lookups. `rates` holds canvas
// fractions and must not be empty, because replaying takes its front and back.
struct Stroke {
  int color, pen;
  std::vector<Vec2> rates;
};

// Samples an arc between two angles with both ends included, so 40 steps give 41 points and a full
// turn ends where it began, closing the outline. `steps` must be above zero because it is a
// divisor.
std::vector<Vec2> Ellipse(Vec2 c, Vec2 r, float from, float to, int steps) {
  std::vector<Vec2> out;
  for (int i = 0; i <= steps; ++i) {
    // The float factor comes first, so `i` is promoted before the division; `i / steps` by itself
    // would be integer division and give 0 until the last step.
    float a = from + (to - from) * i / steps;
    out.push_back({c.x + r.x * std::cos(a), c.y + r.y * std::sin(a)});
  }
  return out;
}

// List order is drawing order: the white shine has to follow the eyes it sits on. The y fractions
// grow upwards, with the ground at 0.12 and the sun at 0.85.
std::vector<Stroke> SampleStrokes() {
  constexpr float pi = 3.14159265f;
  std::vector<Stroke> s;
  s.push_back({5, 2, Ellipse({0.5f, 0.45f}, {0.22f, 0.2f}, 0, 2 * pi, 40)});  // orange head
  s.push_back({5, 2, {{0.33f, 0.58f}, {0.3f, 0.8f}, {0.42f, 0.64f}}});        // ears
  s.push_back({5, 2, {{0.58f, 0.64f}, {0.7f, 0.8f}, {0.67f, 0.58f}}});
  s.push_back({0, 1, Ellipse({0.42f, 0.5f}, {0.02f, 0.03f}, 0, 2 * pi, 10)});  // eyes
  s.push_back({0, 1, Ellipse({0.58f, 0.5f}, {0.02f, 0.03f}, 0, 2 * pi, 10)});
  s.push_back({8, 0, {{0.48f, 0.43f}, {0.5f, 0.41f}, {0.52f, 0.43f}}});         // nose
  // Angles from pi to 2 pi trace the lower half of an ellipse. This arc runs from x 0.42 through
  // (0.46, 0.35) to x 0.50, where the next one starts, so the two join in the middle of the mouth.
  s.push_back({0, 0, Ellipse({0.46f, 0.38f}, {0.04f, 0.03f}, pi, 2 * pi, 8)});  // mouth
  s.push_back({0, 0, Ellipse({0.54f, 0.38f}, {0.04f, 0.03f}, pi, 2 * pi, 8)});
  s.push_back({0, 0, {{0.36f, 0.42f}, {0.2f, 0.44f}}});  // whiskers
  s.push_back({0, 0, {{0.64f, 0.42f}, {0.8f, 0.44f}}});
  s.push_back({6, 1, Ellipse({0.44f, 0.53f}, {0.008f, 0.008f}, 0, 2 * pi, 6)});          // white shine
  s.push_back({2, 1, Ellipse({0.5f, 0.12f}, {0.3f, 0.05f}, pi * 0.1f, pi * 0.9f, 20)});  // blue ground
  s.push_back({3, 2, Ellipse({0.85f, 0.85f}, {0.06f, 0.06f}, 0, 2 * pi, 20)});           // sun
  s.push_back({6, 2, {{0.08f, 0.9f}, {0.14f, 0.93f}, {0.22f, 0.9f}, {0.3f, 0.93f}}});    // white cloud on paper
  return s;
}

class DrawPreview : public engine::Behaviour {
 public:
  enum class Kind { Drawing, Message, Result, Free };
  DrawPreview(DrawManager::Panel panel, Kind kind) : panel_(panel), kind_(kind) {}

 protected:
  // The canvas knows where it lies on screen after its first update.
  void Update() override {
    // The first update only raises the counter to 1; the second reaches 2 and draws. After that
    // `done_` short-circuits the test, so the doodle is drawn once and the counter stops.
    if (done_ || ++frames_ < 2) return;
    done_ = true;
    DrawSampleDoodle(panel_.simpleDraw->Tool());
  }
  void Start() override {
    panel_.textTheme->text = "ふわふわの ねこ";
    panel_.textSec->text = kind_ == Kind::Result ? "0" : "8";
    // Chip 5 and pen 2 are the ones the doodle's head is drawn with, so the selection shown agrees
    // with the picture.
    ShowSelectedChip(panel_, 5);
    panel_.textPenSize->style.size = static_cast<float>(GetPenIndicatorFontSize(2));
    if (kind_ == Kind::Message) {
      panel_.textMessage->text = "ふわふわの ねこ\nをかいてね！\nみんなわかるかな？";
      panel_.panelMessage->SetActive(true);
    }
    if (kind_ == Kind::Result) {
      panel_.textResult->text = "できあがり！";
      panel_.panelResult->SetActive(true);
    }
    if (kind_ == Kind::Free) {
      panel_.panelTheme->SetActive(false);
      panel_.panelInput->SetActive(true);
      panel_.inputTheme->SetText("ねこちゃん");
    }
  }

 private:
  DrawManager::Panel panel_;
  Kind kind_;
  int frames_ = 0;
  bool done_ = false;
};

// Where the scene's players panel goes in the drawer's layout (four slots).
void PlayersStandIn(engine::Object& canvas) {
  // Four slots of 205 share the 820-wide card, so the centres fall at -307.5, -102.5, 102.5 and
  // 307.5. The last slot has a dash for a name and blank points, which shows an empty seat.
  engine::Object& row = ui::Card(canvas, "PlayersStandIn", {0, 450}, {820, 124}).GetObject();
  const char* names[] = {"たろう", "はなこ", "けん", "-"};
  for (int i = 0; i < 4; ++i) {
    ui::Label(row, "Name", {-307.5f + i * 205, 22}, {190, 46}, names[i], look::small, look::ink);
    ui::Label(row, "Points", {-307.5f + i * 205, -30}, {190, 40}, i < 3 ? "300" : "", 30, look::orange);
  }
  ui::Label(ui::Card(canvas, "RoundStandIn", {-325, 636}, {170, 84}).GetObject(), "Text", {0, 0}, {150, 70}, "3/8",
            look::body, look::ink);
}

void Register(engine::World& world, const char* name, DrawPreview::Kind kind) {
  // `kind` is captured by value because the builder outlives this call.
  world.RegisterScene(name, [kind](engine::World& w) {
    ui::Paper(w);
    engine::Object& canvas = engine::UiCanvas::Ensure(w).GetObject();
    DrawManager::Panel panel = BuildDrawPanelWidgets(canvas);
    if (kind != DrawPreview::Kind::Free) PlayersStandIn(canvas);
    w.CreateObject("DrawPreview").AddComponent<DrawPreview>(panel, kind);
  });
}

}  // namespace

void DrawSampleDoodle(SimpleDrawingTool& tool) {
  auto screen = [&](Vec2 rate) {
    Vec2 p;
    tool.ConvertCanvasRatetoScreenP(rate, p);
    return p;
  };
  // The temporary vector lives until the loop ends, so the references to its strokes stay valid.
  // Colour and width are set before each stroke starts.
  for (const Stroke& stroke : SampleStrokes()) {
    tool.SetColor(GetColor(stroke.color), IsWhite(stroke.color));
    tool.SetBrushSize(GetPenWidth(stroke.pen));
    tool.StartDraw(screen(stroke.rates.front()), true);
    // The loop includes the first point again, right after the start at the same place, and the
    // end repeats the last one; a stroke therefore passes through every listed point.
    for (Vec2 r : stroke.rates) tool.MoveDraw(screen(r), true);
    tool.EndDraw(screen(stroke.rates.back()));
  }
}

void RegisterDrawPanelPreviews(engine::World& world) {
  Register(world, "ScenePreviewDraw", DrawPreview::Kind::Drawing);
  Register(world, "ScenePreviewDrawMessage", DrawPreview::Kind::Message);
  Register(world, "ScenePreviewDrawResult", DrawPreview::Kind::Result);
  Register(world, "ScenePreviewDrawFree", DrawPreview::Kind::Free);
}

}  // namespace quibbo
