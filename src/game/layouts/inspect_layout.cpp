/*
 * Builds the inspection screen top to bottom and collects pointers to whatever a controller will
 * fill or wire. Each builder adds its objects under the given canvas and writes its own share of
 * one parts struct, which is returned once all have run. No click handlers are attached here, and
 * the answer, count, author and rate texts start empty.
 */
#include "game/layouts/inspect_layout.h"

#include "game/canvas/camera_util.h"
#include "game/canvas/draw_canvas_size.h"
#include "game/layouts/look.h"
#include "game/layouts/panel_style.h"
#include "game/layouts/ui_builders.h"

namespace quibbo {
namespace {

using engine::Object;
using engine::Vec2;

// With a margin of 40 on both sides this comes to 900 - 80 = 820.
constexpr float kWidth = 900 - 2 * look::margin;
// Shared by the card and the replay canvas, which are siblings and would come apart if only one
// were moved.
constexpr float kCanvasY = 206;

void Background(engine::World& world) {
  ui::Paper(world);
  world.CreateObject("MainCamera").AddComponent<CameraUtil>();
}

// Restyles a standard button into a pill. It relies on the button having a child called "Label"
// that carries the text component; the result of the lookup is used without a check.
engine::UiButton& Pill(Object& parent, const std::string& name, Vec2 at, Vec2 size, const std::string& label,
                       engine::ColorF color, float fontSize) {
  auto& b = ui::Button(parent, name, at, size, label, color);
  b.cornerRadius = size.y / 2;
  b.lip = 8;
  auto* text = b.GetObject().Find("Label")->GetComponent<engine::UiText>();
  text->style.size = fontSize;
  // White text is lost on the light colours (card white, yellow).
  if (color.r > 0.9f && color.g > 0.75f) text->style.color = look::ink;
  // The text box is 24 narrower than the pill, so a 190 pill leaves 166. With wrapping off and
  // shrinking on, a long caption gets smaller instead of breaking into a second line or reaching
  // the round ends.
  text->size = {size.x - 24, size.y};
  text->style.wrap = false;
  text->style.shrinkToFit = true;
  return b;
}

void BuildDoodleCard(Object& canvas, InspectParts& parts) {
  parts.textAnswer = &ui::Label(canvas, "TextAnswer", {0, 628}, {kWidth - 200, 80}, "", look::large, look::ink);
  parts.textAnswer->style.wrap = false;
  parts.textCount = &ui::Label(canvas, "TextCount", {360, 628}, {120, 60}, "", look::small, look::muted);
  // The extra 24 in each direction leaves a frame of 12 around the drawing.
  ui::Card(canvas, "CanvasCard", {0, kCanvasY}, {kDrawCanvasWidth + 24, kDrawCanvasHeight + 24}).popIn = false;
  Object& o = canvas.CreateChild("InspectCanvas");
  o.SetLocalPosition({0, kCanvasY, 0});
  parts.simpleDraw = &o.AddComponent<DrawingCanvasView>(kDrawCanvasWidth, kDrawCanvasHeight);
  parts.textDrawer = &ui::Label(canvas, "TextDrawer", {0, -208}, {kWidth, 60}, "", look::body, look::ink);
  // Between the two rates, off the drawing, which it would otherwise cover.
  auto& finish = ui::Shape(canvas, "BadgeFinish", {0, -268}, {170, 56}, look::green, 28);
  // Only the label is kept in the parts. The green badge is its parent object, so hiding the label
  // alone would leave the badge standing.
  parts.textFinish = &ui::Label(finish.GetObject(), "TextFinish", {0, 0}, {170, 56}, "かけた！", look::small,
                                look::card);
  parts.textReport = &ui::Label(canvas, "TextReport", {-200, -268}, {380, 50}, "", look::small, look::red);
  parts.textLike = &ui::Label(canvas, "TextLike", {200, -268}, {380, 50}, "", look::small, look::blue);
}

void BuildVerdicts(Object& canvas, InspectParts& parts) {
  constexpr float kY = -390;
  // The four verdicts sit 206 apart and are 190 wide, leaving gaps of 16 and ending at 404 on
  // either side.
  parts.buttonKick = &Pill(canvas, "ButtonKick", {-309, kY}, {190, 120}, "だめ", look::red, look::body);
  // The array index is the like level, so the order of these three assignments carries meaning and
  // must not follow a change in their placing on screen.
  parts.likeButtons[0] = &Pill(canvas, "ButtonAccept", {-103, kY}, {190, 120}, "OK", look::green, look::body);
  parts.likeButtons[1] = &Pill(canvas, "ButtonLike1", {103, kY}, {190, 120}, "いいね", look::orange, look::body);
  parts.likeButtons[2] = &Pill(canvas, "ButtonLike2", {309, kY}, {190, 120}, "すごい！", look::yellow, look::body);
  constexpr float kLow = -560;
  parts.buttonQuit = &Pill(canvas, "ButtonQuit", {-275, kLow}, {250, 100}, "もどる", look::muted, look::small);
  parts.buttonSkip = &Pill(canvas, "ButtonSkip", {0, kLow}, {250, 100}, "とばす", look::card, look::small);
  parts.buttonShare = &Pill(canvas, "ButtonShare", {275, kLow}, {250, 100}, "シェア", look::blue, look::small);
}

void BuildKickPanel(Object& canvas, InspectParts& parts) {
  Object& panel = canvas.CreateChild("PanelKick");
  panel_style::Backdrop(panel);
  Object& card = panel_style::Card(panel, "Card", {720, 620}, {0, 0}).GetObject();
  panel_style::Label(card, "HeadLine", {640, 90}, {0, 220}, look::large).text = "だめな りゆう";
  const char* reasons[] = {"かいていない", "おだいと ちがう", "ふかいな え"};
  for (int i = 0; i < 3; ++i) {
    // The buttons land at y 90, -40 and -170; at 110 tall they are 20 apart. The loop index also
    // becomes the index in `kickReasons`, so reordering the texts changes which reason a slot
    // stands for.
    auto b = panel_style::Button(card, "ButtonKick" + std::to_string(i), {560, 110}, {0, 90 - 130.0f * i},
                                 look::red, reasons[i]);
    parts.kickReasons[static_cast<std::size_t>(i)] = b.button;
  }
  parts.panelKick = &panel;
  panel.SetActive(false);
}

}  // namespace

// Every pointer in the struct starts null and is set by one of the three builders that receive it,
// so callers get it complete. The reject panel comes back inactive.
InspectParts BuildInspectLayout(engine::World& world, Object& canvas) {
  InspectParts parts;
  Background(world);
  BuildDoodleCard(canvas, parts);
  BuildVerdicts(canvas, parts);
  BuildKickPanel(canvas, parts);
  return parts;
}

}  // namespace quibbo
