/*
 * Builds the placeholder title's widgets and later writes a TitleStatus into them. The build
 * function hands back pointers to just the widgets that change, and the rest stays as built. The
 * rows are matched by index alone, so the order in BuildTitlePlaceholderLayout and in
 * ShowTitleStatus must stay the same.
 */
#include "game/scenes/title_placeholder_layout.h"

#include <string>

#include "game/layouts/look.h"
#include "game/layouts/ui_builders.h"

namespace quibbo {
namespace {

using engine::ColorF;
using engine::Vec2;

constexpr float kRowHeight = 120;
// The width left of 900 after a margin on both sides.
constexpr float kCardWidth = 900 - 2 * look::margin;

void BuildLogo(engine::Object& canvas) {
  auto& name =
      ui::Label(canvas, "TextTitle", {0, 440}, {kCardWidth, 200}, "Quibbo", look::huge * 1.5f, look::orange);
  // A brown rim makes the rounded letters read as a heading.
  name.style.outline = 6;
  name.style.outlineColor = look::ink;
  ui::Label(canvas, "TextSubtitle", {0, 310}, {kCardWidth, 70}, "みんなで おえかき あてっこ", look::body,
            look::ink);
  const std::array<ColorF, 5> pens{look::orange, look::blue, look::green, look::red, look::yellow};
  for (std::size_t i = 0; i < pens.size(); ++i) {
    // Centres the five pens on x = 0: index 0 gives (0 - 2) * 72 = -144, index 2 gives 0 and index
    // 4 gives 144.
    float x = (static_cast<float>(i) - 2.0f) * 72;
    ui::Shape(canvas, "Pen" + std::to_string(i), {x, 215}, {44, 44}, pens[i], 22);
  }
}

TitleStatusRow BuildRow(engine::Object& card, int index, const std::string& what) {
  // Rows go downwards from the top: indexes 0, 1 and 2 give y = 150, 30 and -90. A fourth would
  // land at -210, almost on the count of active players.
  float y = 150 - static_cast<float>(index) * kRowHeight;
  TitleStatusRow row;
  row.dot = &ui::Shape(card, "Dot" + std::to_string(index), {-300, y}, {36, 36}, look::muted, 18);
  auto& label = ui::Label(card, "Text" + std::to_string(index), {-120, y}, {280, kRowHeight}, what,
                          look::body, look::ink);
  label.style.align = engine::TextAlign::Left;
  row.value =
      &ui::Label(card, "Value" + std::to_string(index), {145, y}, {350, kRowHeight}, "", look::body, look::muted);
  row.value->style.align = engine::TextAlign::Right;
  // Keeps the value on one line, so a long status text does not break into a second one.
  row.value->style.wrap = false;
  return row;
}

ColorF StepColor(ServiceStep step) {
  switch (step) {
    case ServiceStep::Done:
      return look::green;
    case ServiceStep::Working:
      return look::yellow;
    case ServiceStep::Failed:
      return look::red;
    // Waiting shares the muted colour after the switch. Without a default case, a compiler can
    // warn when a new step is not handled.
    case ServiceStep::Waiting:
      break;
  }
  return look::muted;
}

void ShowRow(const TitleStatusRow& row, ServiceStep step, const std::string& text) {
  row.dot->color = StepColor(step);
  row.value->text = text;
  // Only a finished service gets the dark text. A failed one keeps muted text and is told apart by
  // its red dot and its words.
  row.value->style.color = step == ServiceStep::Done ? look::ink : look::muted;
}

}  // namespace

// The value, count, server and version labels start empty: ShowTitleStatus fills the values and
// the count, while the caller has to set server and version.
TitlePlaceholderParts BuildTitlePlaceholderLayout(engine::Object& canvas) {
  TitlePlaceholderParts parts;
  BuildLogo(canvas);
  engine::Object& card = ui::Card(canvas, "CardStatus", {0, -150}, {kCardWidth, 560}).GetObject();
  parts.rows[0] = BuildRow(card, 0, "ゲーム設定");
  parts.rows[1] = BuildRow(card, 1, "アカウント");
  parts.rows[2] = BuildRow(card, 2, "オンライン");
  ui::Shape(card, "Rule", {0, -150}, {kCardWidth - 120, 4}, {0.93f, 0.88f, 0.8f, 1}, 2);
  parts.actives =
      &ui::Label(card, "TextActives", {0, -215}, {kCardWidth - 80, 110}, "", look::large, look::blue);
  parts.server = &ui::Label(canvas, "TextServer", {0, -540}, {kCardWidth, 60}, "", look::small, look::muted);
  parts.version = &ui::Label(canvas, "TextVer", {0, -610}, {kCardWidth, 60}, "", look::small, look::muted);
  return parts;
}

// Touches only texts and colours of existing widgets, so it can be called every frame. The parts
// must come from BuildTitlePlaceholderLayout, since the pointers are used unchecked.
void ShowTitleStatus(const TitlePlaceholderParts& parts, const TitleStatus& status) {
  ShowRow(parts.rows[0], status.config, TitleStatus::ConfigText(status.config));
  ShowRow(parts.rows[1], status.account, TitleStatus::AccountText(status.account));
  ShowRow(parts.rows[2], status.room, TitleStatus::RoomText(status.room));
  parts.actives->text = TitleStatus::ActivesText(status.actives);
}

}  // namespace quibbo
