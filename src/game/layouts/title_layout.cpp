/*
 * Builds the title screen as objects under the canvas and hands back pointers to the parts that
 * change or get tapped. BuildTitleLayout passes one TitleParts through the section builders, and
 * those with something to report fill in their own fields. Texts such as the online count and the
 * version start empty for the caller to set. Positions are design units from the parent's centre,
 * with y upward. ShowDrawSolo and TitleNameCaption serve later updates, once the layout stands.
 */
#include "game/layouts/title_layout.h"

#include <string>

#include "engine/ui/font_library.h"
#include "game/canvas/camera_util.h"
#include "game/layouts/look.h"
#include "game/layouts/panel_style.h"
#include "game/layouts/ui_builders.h"

namespace quibbo {
namespace {

using engine::Object;
using engine::Vec2;

constexpr float kWidth = 900 - 2 * look::margin;  // 820

void Background(engine::World& world) {
  ui::Paper(world);
  world.CreateObject("MainCamera").AddComponent<CameraUtil>();
}

// One letter of the logo: its own pen colour, a thick ink rim, a little up or down.
struct Letter {
  const char* text;
  engine::ColorF color;
  float lift;
};

// A letter's advance as a part of the size, measured in the face it is drawn in.
float Advance(const char* letter) {
  static engine::FontLibrary fonts;
  constexpr int kPixels = 200;
  float w = fonts.Measure(letter, kPixels);
  // A letter that measures nothing still gets 0.6 of the size, so the letters do not pile up on
  // one spot.
  return w > 0 ? w / kPixels : 0.6f;
}

// Measures the whole word first, then lays the letters left to right around x = 0. If each advance
// were the 0.6 fallback, a letter would be 117.6 wide and the word 6 * 117.6 + 5 * 8 = 745.6, so x
// would start at -372.8 and the Q would be centred at -314.
void BuildLogo(Object& canvas) {
  constexpr float kSize = 196;
  const Letter letters[] = {{"Q", look::orange, 14}, {"u", look::blue, -10},  {"i", look::green, 16},
                            {"b", look::red, -6},    {"b", look::yellow, 12}, {"o", look::blue, -12}};
  constexpr float kGap = 8;
  // Starts one gap below zero because the loop adds a gap per letter, while six letters have only
  // five gaps between them.
  float total = -kGap;
  for (const Letter& l : letters) total += Advance(l.text) * kSize + kGap;
  Object& logo = canvas.CreateChild("Logo");
  logo.SetLocalPosition({0, 480, 0});
  float x = -total / 2;
  int i = 0;
  for (const Letter& l : letters) {
    float w = Advance(l.text) * kSize;
    auto& letter = ui::Label(logo, "Letter" + std::to_string(i++), {x + w / 2, l.lift}, {w + 60, kSize * 1.3f},
                             l.text, kSize, l.color);
    letter.style.outline = 9;
    letter.style.outlineColor = look::ink;
    letter.style.wrap = false;
    x += w + kGap;
  }
  ui::Label(canvas, "TextSubtitle", {0, 328}, {kWidth, 64}, "みんなで おえかき あてっこ！", look::body, look::ink);
}

// A pill with a green dot: how many others are online now.
void BuildActives(Object& canvas, TitleParts& parts) {
  auto& pill = ui::Shape(canvas, "PillActives", {0, 248}, {380, 68}, look::card, 34);
  pill.shadow = {10, {0, -4}, look::shadow};
  ui::Shape(pill.GetObject(), "Dot", {-140, 0}, {26, 26}, look::green, 13);
  parts.textActives = &ui::Label(pill.GetObject(), "TextActives", {18, 0}, {300, 60}, "", look::small, look::ink);
  parts.activesPill = &pill.GetObject();
}

// ui::Button makes the caption at look::body size; this finds it again as the child "Label" and
// restyles it. The radius follows the height: 170 gives about 71, 140 about 58.
engine::UiButton& EntryButton(Object& canvas, const std::string& name, Vec2 at, Vec2 size, const std::string& label,
                              engine::ColorF color, float fontSize) {
  auto& button = ui::Button(canvas, name, at, size, label, color);
  button.cornerRadius = size.y / 2.4f;
  button.lip = 12;
  auto* caption = button.GetObject().Find("Label")->GetComponent<engine::UiText>();
  caption->style.size = fontSize;
  caption->style.outline = 4;
  caption->style.outlineColor = {0, 0, 0, 0.18f};
  return button;
}

void BuildEntries(Object& canvas, TitleParts& parts) {
  parts.buttonOnline = &EntryButton(canvas, "ButtonOnline", {0, 110}, {kWidth, 170}, "みんなで あそぶ",
                                    look::orange, look::large);
  // The pair fills the same 820 as the button above: 400 wide at -210 and 210 leaves a gap of 20.
  // ShowDrawSolo repeats the right one's x and y, so change them together.
  parts.buttonDrawSolo = &EntryButton(canvas, "ButtonDrawSolo", {-210, -72}, {400, 140}, "ひとりで かく",
                                      look::blue, look::body);
  parts.buttonQuizSolo = &EntryButton(canvas, "ButtonQuizSolo", {210, -72}, {400, 140}, "ひとりで あてる",
                                      look::green, look::body);
  auto& name = ui::Button(canvas, "ButtonName", {0, -220}, {560, 100}, "", look::card);
  name.cornerRadius = 50;
  name.lip = 6;
  parts.textButtonName = name.GetObject().Find("Label")->GetComponent<engine::UiText>();
  parts.textButtonName->style.color = look::ink;
  parts.textButtonName->style.wrap = false;
  parts.buttonName = &name;
}

// The latest doodles as a strip of small framed pictures, newest on the left.
void BuildDoodleStrip(Object& canvas, TitleParts& parts) {
  auto& card = ui::Card(canvas, "CardDoodles", {0, -430}, {kWidth, 250});
  Object& strip = card.GetObject();
  // The centre is the left edge plus half the width, -380 + 340 / 2 = -210, so the left-aligned
  // text starts at -380.
  auto& caption = ui::Label(strip, "TextDoodles", {-380 + 170, 92}, {340, 50}, "さいきんの らくがき", look::small,
                            look::muted);
  caption.style.align = engine::TextAlign::Left;
  // The drawing canvas's aspect (820 x 720), so a doodle is not stretched.
  constexpr Vec2 kSlot{142, 125};
  constexpr float kStep = 156;
  // The 2.0f is the middle index of five slots and must follow kDoodleSlots. Frames 152 wide at a
  // step of 156 are centred from -312 to 312, with 4 between them and the outer edges at 388,
  // inside the card's 410.
  for (int i = 0; i < TitleParts::kDoodleSlots; ++i) {
    float x = (static_cast<float>(i) - 2.0f) * kStep;
    auto& frame = ui::Button(strip, "ButtonDoodle" + std::to_string(i), {x, -24}, {kSlot.x + 10, kSlot.y + 10}, "",
                             look::paper);
    frame.cornerRadius = 14;
    frame.lip = 4;
    Object& image = frame.GetObject().CreateChild("Image");
    auto& raw = image.AddComponent<engine::UiRawImage>();
    raw.size = kSlot;
    raw.raycastTarget = false;  // the frame takes the tap
    parts.doodleButtons[static_cast<std::size_t>(i)] = &frame;
    parts.doodleImages[static_cast<std::size_t>(i)] = &raw;
  }
  // Shares the height of the frames' row. Nothing is hidden here, so the caller picks between the
  // hint and the frames.
  parts.textNoDoodles = &ui::Label(strip, "TextNoDoodles", {0, -24}, {kWidth - 80, 120},
                                   "かいた絵が ここに ならびます", look::body, look::muted);
}

void BuildFooter(Object& canvas, TitleParts& parts) {
  auto small = [&](const std::string& name, Vec2 at, const std::string& label, engine::ColorF color) {
    auto& b = ui::Button(canvas, name, at, {250, 96}, label, color);
    b.cornerRadius = 48;
    b.lip = 6;
    auto* text = b.GetObject().Find("Label")->GetComponent<engine::UiText>();
    text->style.size = look::small;
    // Red and green both above 0.9 mean a white or yellowish button, on which the white caption
    // would be lost.
    if (color.r > 0.9f && color.g > 0.9f) text->style.color = look::ink;
    return &b;
  };
  parts.buttonContact = small("ButtonContact", {-285, -616}, "お問い合わせ", look::card);
  parts.buttonInspect = small("ButtonInspect", {285, -616}, "しんさ", look::red);
  parts.textVer = &ui::Label(canvas, "TextVer", {0, -616}, {260, 50}, "", look::small, look::muted);
  parts.textStatus = &ui::Label(canvas, "TextStatus", {0, 652}, {kWidth, 50}, "", look::small, look::muted);
  // One line, above the logo, whatever failed.
  parts.textStatus->style.wrap = false;
  parts.textStatus->style.shrinkToFit = true;
}

// The pointers in parts let the caller reach the input and the OK button while the panel is still
// hidden; setting panelNameEntry active shows it.
void BuildNamePanel(Object& canvas, TitleParts& parts) {
  Object& panel = canvas.CreateChild("PanelNameEntry");
  panel_style::Backdrop(panel);
  Object& card = panel_style::Card(panel, "Card", {780, 560}, {0, 120}).GetObject();
  panel_style::Label(card, "HeadLine", {700, 90}, {0, 190}, look::large).text = "なまえを おしえてね";
  panel_style::Label(card, "Message", {700, 60}, {0, 110}, look::small, look::muted).text =
      "みんなの画面に でる なまえです";
  Object& field = card.CreateChild("InputName");
  field.SetLocalPosition({0, 0, 0});
  auto& input = field.AddComponent<engine::UiInputField>();
  input.size = {640, 110};
  input.color = look::paper;
  input.placeholder = "なまえ";
  input.SetCharacterLimit(12);
  parts.inputName = &input;
  auto ok = panel_style::Button(card, "ButtonNameOk", {360, 120}, {0, -170}, look::orange, "OK");
  ok.button->cornerRadius = 50;
  parts.buttonNameOk = ok.button;
  parts.panelNameEntry = &panel;
  panel.SetActive(false);
}

}  // namespace

// With shown false the quiz button moves from x = 210 to 0, and a later call with true puts it
// back. Both buttons must already be in parts, since the pointers are used directly.
void ShowDrawSolo(const TitleParts& parts, bool shown) {
  parts.buttonDrawSolo->GetObject().SetActive(shown);
  parts.buttonQuizSolo->GetObject().SetLocalPosition({shown ? 210.0f : 0.0f, -72, 0});
}

std::string TitleNameCaption(const std::string& name) {
  return name.empty() ? "なまえを きめる" : "なまえ： " + name;
}

// The objects own the components; parts only points at them and is good as long as those objects
// live.
TitleParts BuildTitleLayout(engine::World& world, Object& canvas) {
  TitleParts parts;
  Background(world);
  BuildLogo(canvas);
  BuildActives(canvas, parts);
  BuildEntries(canvas, parts);
  BuildDoodleStrip(canvas, parts);
  BuildFooter(canvas, parts);
  BuildNamePanel(canvas, parts);
  return parts;
}

}  // namespace quibbo
