/*
 * Builds the drawing screen's widget tree under a canvas object and connects it to a DrawManager.
 * BuildDrawPanelWidgets creates the objects section by section and records pointers to those the
 * controller needs in a DrawManager::Panel; BuildDrawPanel then hides the panel, adds the manager
 * with that record and lets Bind attach the handlers. Bind finds several buttons again by object
 * name, so the names given while building must match its paths.
 */
#include "game/layouts/draw_panel_layout.h"

#include <string>

#include "engine/behaviour.h"
#include "engine/ui/ui_canvas.h"
#include "game/canvas/draw_canvas_size.h"
#include "game/frame/game.h"
#include "game/layouts/look.h"
#include "game/layouts/ui_builders.h"

namespace quibbo {
namespace {

using engine::Object;
using engine::Vec2;

// Design units, y up, from the centre of the 900 x 1400 screen. The scene
// puts its round label and quit button in the top corners (y 636, from x
// +-240 outwards) and the drawer's players panel at y 450 (388..512).
constexpr float kTopY = 636;
constexpr float kInputY = 450;  // free draw has no players panel: the name goes there
constexpr float kCanvasY = 8;
constexpr float kChipRow1 = -418, kChipRow2 = -508;
constexpr float kChipGap = 112;
constexpr float kToolsY = -612;
constexpr float kToolH = 96;

// The chip's coloured face follows the button's size (the controller resizes
// the button), leaving a rim so that white and near-white chips show.
class ChipFace : public engine::Behaviour {
 public:
  ChipFace(engine::UiButton& button, engine::UiImage& face) : button_(&button), face_(&face) {}

 protected:
  void LateUpdate() override {
    engine::UiButton* button = button_.Get();
    engine::UiImage* face = face_.Get();
    if (!button || !face) return;
    // Taking 12 off both sides leaves a rim of 6 all round; a radius of half the width keeps the
    // square button and its face circular at each size.
    face->size = button->size - Vec2{12, 12};
    face->cornerRadius = face->size.x / 2;
    button->cornerRadius = button->size.x / 2;
  }

 private:
  engine::Weak<engine::UiButton> button_;
  engine::Weak<engine::UiImage> face_;
};

engine::UiButton& Chip(Object& parent, int cid, Vec2 at) {
  Object& o = parent.CreateChild("ButtonColor" + std::to_string(cid));
  o.SetLocalPosition({at.x, at.y, 0});
  auto& button = o.AddComponent<engine::UiButton>();
  button.size = {DrawManager::kChipOther, DrawManager::kChipOther};
  button.color = {0.86f, 0.8f, 0.72f, 1};
  button.lip = 4;
  button.shadow = {8, {0, -4}, look::shadow};
  auto& face = ui::Shape(o, "Face", {0, 0}, button.size - Vec2{12, 12}, GetColor(cid), 29);
  // The face covers the middle of the button, so it must leave touches to the button.
  face.raycastTarget = false;
  face.popIn = false;
  o.AddComponent<ChipFace>(button, face);
  return button;
}

void TopBar(Object& panelDraw, DrawManager::Panel& p) {
  // Centred at -50 and 370 wide, the card ends at x 135; the 96-wide timer disc at 190 spans 142
  // to 238, just inside the scene's corner widgets.
  Object& theme = ui::Card(panelDraw, "PanelTheme", {-50, kTopY}, {370, 100}).GetObject();
  p.panelTheme = &theme;
  p.textTheme = &ui::Label(theme, "TextTheme", {0, 0}, {340, 92}, "", look::large, look::ink);
  p.textTheme->style.wrap = false;
  p.textTheme->style.shrinkToFit = true;

  Object& timer = panelDraw.CreateChild("PanelSec");
  timer.SetLocalPosition({190, kTopY, 0});
  auto& disc = ui::Shape(timer, "Disc", {0, 0}, {96, 96}, look::orange, 48);
  disc.shadow = {12, {0, -5}, look::shadow};
  p.textSec = &ui::Label(timer, "TextSec", {0, 2}, {96, 84}, "", look::large, {1, 1, 1, 1});
  p.textSec->style.outline = 3;
  p.textSec->style.outlineColor = {0.75f, 0.36f, 0.05f, 1};
  p.textSec->style.wrap = false;
  p.textSec->style.shrinkToFit = true;  // three digits in free draw

  // Free draw: the drawing's name in kana and its publish button.
  Object& input = panelDraw.CreateChild("PanelInput");
  input.SetLocalPosition({0, kInputY, 0});
  auto& field = input.CreateChild("InputName").AddComponent<engine::UiInputField>();
  field.GetObject().SetLocalPosition({-105, 0, 0});
  field.size = {610, 104};
  field.placeholder = "絵のなまえ（かな）";
  field.shadow = {14, {0, -6}, look::shadow};
  field.SetCharacterLimit(12);
  p.inputTheme = &field;
  ui::Button(input, "ButtonPublish", {305, 0}, {190, 104}, "公開", look::orange);
  p.panelInput = &input;
  input.SetActive(false);
}

void Canvas(Object& panelDraw, DrawManager::Panel& p) {
  ui::Card(panelDraw, "CanvasCard", {0, kCanvasY}, {kDrawCanvasWidth + 24, kDrawCanvasHeight + 24}).popIn = false;
  Object& o = panelDraw.CreateChild("DrawCanvas");
  o.SetLocalPosition({0, kCanvasY, 0});
  auto& view = o.AddComponent<DrawingCanvasView>(kDrawCanvasWidth, kDrawCanvasHeight);
  view.acceptTouches = false;  // the controller reads the first finger itself
  view.popIn = false;
  p.simpleDraw = &view;
}

// Over the canvas: a tap anywhere on the message closes it; the result stays.
Object& Overlay(Object& panelDraw, const char* name, engine::UiText*& text, float fontSize, engine::ColorF color,
                bool tapToClose) {
  Object& o = panelDraw.CreateChild(name);
  o.SetLocalPosition({0, kCanvasY, 0});
  engine::UiImage* veil = nullptr;
  // A UiButton is also a UiImage, so both variants share the styling below through one pointer;
  // only the button variant can take the click handler that Bind attaches by name.
  if (tapToClose) {
    auto& button = o.AddComponent<engine::UiButton>();
    button.lip = 0;
    veil = &button;
  } else {
    veil = &o.AddComponent<engine::UiImage>();
  }
  veil->size = {kDrawCanvasWidth, kDrawCanvasHeight};
  veil->color = {0.23f, 0.16f, 0.1f, 0.28f};
  veil->cornerRadius = 8;
  ui::Card(o, "Card", {0, 0}, {700, 380}).popIn = true;
  text = &ui::Label(o, "Text", {0, 0}, {640, 340}, "", fontSize, color);
  o.SetActive(false);
  return o;
}

void Palette(Object& panelDraw, DrawManager::Panel& p) {
  Object& palette = panelDraw.CreateChild("Palette");
  for (int cid = 0; cid < kPaletteSize; ++cid) {
    const bool first = cid < 7;
    const int column = first ? cid : cid - 7;
    // Columns 0 to 6 of the first row give x -336 to 336. In the second row the offset 2.5 puts
    // columns 0 to 5 at -280 to 280, which is centred for six chips; another palette size needs
    // another offset.
    const float x = first ? (column - 3) * kChipGap : (column - 2.5f) * kChipGap;
    p.buttonColors[static_cast<std::size_t>(cid)] = &Chip(palette, cid, {x, first ? kChipRow1 : kChipRow2});
  }
}

void Tools(Object& panelDraw, DrawManager::Panel& p) {
  // The four buttons span x -410 to -250, -235 to -65, -55 to 115 and 140 to 400, so widening one
  // means moving its neighbours.
  engine::UiButton& pen = ui::Button(panelDraw, "ButtonPen", {-330, kToolsY}, {160, kToolH}, "", look::blue);
  // The pen has its own dot and caption, so the builder's empty label is switched off; this needs
  // ui::Button to have made a child named Label.
  pen.GetObject().Find("Label")->SetActive(false);
  // The dot grows with the pen (up to 50 units): it sits far enough left not to touch the caption.
  p.textPenSize = &ui::Label(pen.GetObject(), "TextPenSize", {-42, 0}, {70, kToolH}, "●", 20, {1, 1, 1, 1});
  ui::Label(pen.GetObject(), "Caption", {30, 0}, {80, kToolH}, "ペン", look::small, {1, 1, 1, 1});
  ui::Button(panelDraw, "ButtonUndo", {-150, kToolsY}, {170, kToolH}, "もどす", look::yellow);
  ui::Button(panelDraw, "ButtonClear", {30, kToolsY}, {170, kToolH}, "けす", look::red);
  ui::Button(panelDraw, "ButtonFinish", {270, kToolsY}, {260, kToolH}, "できた！", look::green);
}

template <class F>
void OnClick(Object& panelDraw, const char* path, DrawManager& manager, F handler) {
  // A path that leads to no object, or to one without a button, is skipped with no message, so a
  // renamed widget loses its handler unnoticed.
  if (Object* o = panelDraw.Find(path)) {
    if (auto* button = o->GetComponent<engine::UiButton>()) button->AddOnClick(manager, handler);
  }
}

// Needs a completely filled panel, since the chips and the name field are used without a null
// check. PanelInput and PanelMessage are already inactive here, so Find has to reach inactive
// children.
void Bind(Object& panelDraw, DrawManager& m, const DrawManager::Panel& p) {
  for (int cid = 0; cid < kPaletteSize; ++cid) {
    // The index is captured by value, so each chip keeps its own after the loop moves on.
    p.buttonColors[static_cast<std::size_t>(cid)]->AddOnClick(m, [&m, cid] { m.OnSelectColor(cid); });
  }
  OnClick(panelDraw, "ButtonPen", m, [&m] { m.OnSelectPen(); });
  OnClick(panelDraw, "ButtonUndo", m, [&m] { m.OnUndo(); });
  OnClick(panelDraw, "ButtonClear", m, [&m] { m.OnClear(); });
  OnClick(panelDraw, "ButtonFinish", m, [&m] {
    // The mode is read at the tap, not while building; in free draw this button and the publish
    // button call the same handler.
    if (Game::mode == Game::Mode::FreeDraw) m.OnFinishSolo();
    else m.OnFinish();
  });
  OnClick(panelDraw, "PanelInput/ButtonPublish", m, [&m] { m.OnFinishSolo(); });
  OnClick(panelDraw, "PanelMessage", m, [&m] { m.OnMessage(); });
  // The lambdas hold a plain reference to the manager, so IfAlive ties them to its lifetime.
  p.inputTheme->onValueChanged = engine::IfAlive(m, [&m](const std::string&) { m.OnInput(); });
  p.inputTheme->onEndEdit = engine::IfAlive(m, [&m](const std::string&) { m.OnInputEnd(); });
}

}  // namespace

// The returned pointers refer into the object tree under the canvas and are usable only while
// those objects exist. The panel is left active and without handlers.
DrawManager::Panel BuildDrawPanelWidgets(engine::Object& canvas) {
  DrawManager::Panel p;
  Object& panelDraw = canvas.CreateChild("PanelDraw");
  p.panelDraw = &panelDraw;
  Canvas(panelDraw, p);
  TopBar(panelDraw, p);
  Palette(panelDraw, p);
  Tools(panelDraw, p);
  p.panelMessage = &Overlay(panelDraw, "PanelMessage", p.textMessage, look::body, look::ink, true);
  // The result stays until the turn ends.
  p.panelResult = &Overlay(panelDraw, "PanelResult", p.textResult, look::large, look::orange, false);
  p.textResult->style.outline = 3;
  return p;
}

DrawPanelParts BuildDrawPanel(engine::Object& canvas) {
  DrawManager::Panel p = BuildDrawPanelWidgets(canvas);
  p.panelDraw->SetActive(false);
  DrawManager& manager = p.panelDraw->AddComponent<DrawManager>(p);
  Bind(*p.panelDraw, manager, p);
  return {&manager, p.panelDraw};
}

void ShowSelectedChip(const DrawManager::Panel& panel, int selected) {
  for (int cid = 0; cid < kPaletteSize; ++cid) {
    // An index outside the palette, such as -1, matches no chip and leaves all of them at the
    // unselected size.
    float side = cid == selected ? DrawManager::kChipSelected : DrawManager::kChipOther;
    if (engine::UiButton* chip = panel.buttonColors[static_cast<std::size_t>(cid)]) chip->size = {side, side};
  }
}

}  // namespace quibbo
