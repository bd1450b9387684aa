/*
 * Builds one scene that shows the game's interface elements side by side at fixed positions.
 * World-space objects (camera, touch areas, help button, laser band) are created first, then the
 * UI elements under the shared canvas. Most of it is decoration that nobody refers to again; the
 * drawing view, one button and the name field are handed back as pointers for the scene's script
 * to drive.
 */
#include "game/layouts/gallery_layout.h"

#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui_canvas.h"
#include "game/canvas/camera_util.h"
#include "game/canvas/laser_renderer.h"
#include "game/canvas/pen_palette.h"
#include "game/canvas/ui_touch.h"
#include "game/layouts/look.h"
#include "game/layouts/ui_builders.h"
#include "game/widgets/performance_optimizer.h"
#include "game/widgets/ui_notice.h"
#include "game/widgets/ui_sprite_button.h"

namespace quibbo {
namespace {

using engine::Object;
using engine::Vec2;

void Title(Object& canvas) {
  auto& title = ui::Label(canvas, "Title", {0, 596}, {820, 130}, "おえかきクイズ", look::huge, look::orange);
  title.style.outline = 7;
  // The entrance animation is switched off here and on several small parts below, so they stand at
  // full size from the start.
  title.popIn = false;
}

// The view is a sibling of the card, not its child, so both carry the same centre and must be
// moved together. At 800 by 540 inside 840 by 580 it leaves a border of 20 on every side.
DrawingCanvasView& DrawingCard(Object& canvas) {
  ui::Card(canvas, "CanvasCard", {0, 196}, {840, 580});
  Object& o = canvas.CreateChild("DrawingCanvas");
  o.SetLocalPosition({0, 196, 0});
  auto& view = o.AddComponent<DrawingCanvasView>(800, 540);
  view.acceptTouches = true;
  view.popIn = false;  // it shows the card's inside; the card pops
  return view;
}

void Palette(Object& canvas) {
  Object& row = canvas.CreateChild("Palette");
  row.SetLocalPosition({0, -148, 0});
  for (int cid = 0; cid < kPaletteSize; ++cid) {
    // Thirteen chips at a step of 63.5 run from -381 to -381 + 12 * 63.5 = 381, centred on the
    // row. The rims are 58 wide, which leaves gaps of 5.5; another palette size needs a new start
    // and step.
    float x = -381 + cid * 63.5f;
    // A radius of half the side makes a circle. The beige rim shows 4 units around the chip, so a
    // white or very light colour still stands out from the paper.
    auto& rim = ui::Shape(row, "Rim" + std::to_string(cid), {x, 0}, {58, 58}, {0.88f, 0.82f, 0.74f, 1}, 29);
    rim.popIn = false;
    ui::Shape(rim.GetObject(), "Chip", {0, 0}, {50, 50}, GetColor(cid), 25).popIn = false;
  }
}

void TextCard(Object& canvas) {
  Object& card = ui::Card(canvas, "TextCard", {-210, -330}, {400, 250}).GetObject();
  struct Line {
    float y, size;
    const char* text;
  } lines[] = {{78, look::small, "ねこ・いぬ・うさぎ"},
               {22, look::body, "お題：りんご"},
               {-58, look::large, "正解！"}};
  for (const Line& line : lines) {
    // The box height follows the text size, for example 44 * 1.3 = 57.2, leaving room for one
    // line. At 360 wide in a 400 card, the left-aligned lines start 20 in from the edge.
    auto& label = ui::Label(card, "Text", {0, line.y}, {360, line.size * 1.3f}, line.text, line.size, look::ink);
    label.style.align = engine::TextAlign::Left;
  }
  // The three pen sizes as dots.
  for (int pen = 0; pen < kPenCount; ++pen) {
    // Pen widths are enlarged by the same factor, so the dots keep their true proportions to one
    // another. They share y -58 with the large line of text, to its right.
    float d = GetPenWidth(pen) * 1.4f;
    ui::Shape(card, "Pen" + std::to_string(pen), {90.0f + pen * 50, -58}, {d, d}, look::ink, d / 2);
  }
}

// Gives back the middle-sized blue button, which the script holds down. The wide red one is made
// non-interactable and so shows the disabled look.
engine::UiButton& Buttons(Object& canvas) {
  ui::Button(canvas, "ButtonOk", {105, -250}, {190, 100}, "OK", look::green);
  engine::UiButton& back = ui::Button(canvas, "ButtonBack", {315, -250}, {190, 100}, "もどる", look::blue);
  ui::Button(canvas, "ButtonNext", {210, -380}, {400, 100}, "つぎへ", look::red).interactable = false;
  return back;
}

engine::UiInputField& NameField(Object& canvas) {
  Object& o = canvas.CreateChild("NameField");
  o.SetLocalPosition({0, -518, 0});
  auto& field = o.AddComponent<engine::UiInputField>();
  field.size = {820, 100};
  field.placeholder = "なまえを入力してね";
  field.shadow = {12, {0, -5}, look::shadow};
  field.SetCharacterLimit(10);
  return field;
}

void Notice(Object& canvas) {
  Object& o = canvas.CreateChild("Notice");
  o.SetLocalPosition({0, -630, 0});
  auto& pill = o.AddComponent<engine::UiImage>();
  // The corner radius of 42 is half this height, which rounds the ends fully; change the two
  // together.
  pill.size = {760, 84};
  pill.color = look::ink;
  pill.cornerRadius = 42;
  pill.shadow = {10, {0, -4}, look::shadow};
  pill.popIn = false;
  auto& text = ui::Label(o, "Text", {0, 0}, {740, 84}, "あと 10 びょう！ いそいで かこう", 40, look::paper);
  text.popIn = false;
  o.AddComponent<UINotice>().totalSec = 30;
}

// World space: the camera, touch areas, a sprite button and the laser band.
void World(engine::World& world) {
  ui::Paper(world);
  Object& camera = world.CreateObject("MainCamera");
  camera.AddComponent<CameraUtil>();
  UITouch::Create();

  Object& help = world.CreateObject("ButtonHelp");
  // The UI label "HelpMark" uses the same position and size to put its question mark on this
  // sprite. They are separate objects, one in the world and one on the canvas, so moving one means
  // moving the other.
  help.SetLocalPosition({372, 600, 0});
  auto& sprite = help.AddComponent<engine::SpriteRenderer>();
  sprite.size = {88, 88};
  sprite.cornerRadius = 44;
  sprite.color = look::yellow;
  help.AddComponent<UISpriteButton>();

  Object& laser = world.CreateObject("Laser");
  laser.SetLocalPosition({0, 510, 0});
  auto& band = laser.AddComponent<LaserRenderer>();
  // The ends differ by 12 in height over a length of 600, which gives the band a slight tilt.
  band.line = {engine::Vec3{-300, -6, 0}, engine::Vec3{300, 6, 0}};
  band.radius = 12;
  band.coreRate = 0.3f;
  band.color = {1, 0.45f, 0.15f, 0.9f};
  // A decoration: it goes first when the frame rate falls.
  laser.AddComponent<PerformanceOptimizer>();
}

}  // namespace

// The parts point at components owned by the world's objects, so they are valid only while this
// scene's objects exist.
GalleryParts BuildGalleryLayout(engine::World& world) {
  World(world);
  Object& canvas = engine::UiCanvas::Ensure(world).GetObject();
  GalleryParts parts;
  parts.canvas = &DrawingCard(canvas);
  Title(canvas);
  ui::Label(canvas, "HelpMark", {372, 600}, {88, 88}, "？", look::body, look::ink).popIn = false;
  Palette(canvas);
  TextCard(canvas);
  parts.heldButton = &Buttons(canvas);
  parts.nameField = &NameField(canvas);
  Notice(canvas);
  return parts;
}

}  // namespace quibbo
