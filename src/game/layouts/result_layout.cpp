#include "game/layouts/result_layout.h"

#include "game/canvas/camera_util.h"
#include "game/layouts/look.h"
#include "game/layouts/ui_builders.h"

namespace quibbo {
namespace {

using engine::Object;
using engine::Vec2;

constexpr float kWidth = 900 - 2 * look::margin;
constexpr float kTopRowY = 250;
constexpr float kRowStep = 122;
// Gold, silver, bronze, and a plain chip for fourth.
constexpr std::array<engine::ColorF, 4> kMedals{
    {{1.0f, 0.78f, 0.12f, 1}, {0.72f, 0.74f, 0.78f, 1}, {0.82f, 0.52f, 0.28f, 1}, {0.86f, 0.83f, 0.79f, 1}}};
// The design sizes of the place labels, first place largest.
constexpr std::array<float, 4> kPlaceSizes{56, 48, 44, 40};

void Background(engine::World& world) {
  ui::Paper(world);
  world.CreateObject("MainCamera").AddComponent<CameraUtil>();
}

void BuildHeading(Object& canvas, ResultParts& parts) {
  auto& head = ui::Label(canvas, "TextHead", {0, 626}, {kWidth, 110}, "けっか はっぴょう", look::huge * 0.8f,
                         look::orange);
  head.style.outline = 7;
  head.style.outlineColor = look::ink;
  auto& badge = ui::Shape(canvas, "PlaceBadge", {0, 458}, {380, 186}, look::orange, 93);
  badge.shadow = {14, {0, -6}, look::shadow};
  ui::Label(badge.GetObject(), "TextYou", {0, 58}, {300, 50}, "あなたは", look::small, look::card);
  parts.textPlace = &ui::Label(badge.GetObject(), "TextPlace", {0, -24}, {340, 110}, "", look::huge, look::card);
  parts.textPlace->style.outline = 5;
  parts.textPlace->style.outlineColor = look::ink;
  parts.placeBadge = &badge.GetObject();
}

ResultRow BuildRow(Object& canvas, int i) {
  ResultRow row;
  auto& card = ui::Card(canvas, "Row" + std::to_string(i), {0, kTopRowY - kRowStep * static_cast<float>(i)},
                        {kWidth, 104});
  row.row = &card.GetObject();
  row.card = &card;
  // Wide enough for first place's "１位" with room at its ends.
  row.medal = &ui::Shape(*row.row, "Medal", {-333, 0}, {134, 84}, kMedals[3], 42);
  row.textPlace = &ui::Label(row.medal->GetObject(), "TextPlace", {0, 0}, {122, 84}, "", kPlaceSizes[3],
                             look::card);
  row.textPlace->style.outline = 3;
  row.textPlace->style.outlineColor = look::ink;
  row.textPlayer = &ui::Label(*row.row, "TextName", {-30, 0}, {420, 90}, "-", look::body, look::ink);
  row.textPlayer->style.align = engine::TextAlign::Left;
  row.textPlayer->style.wrap = false;
  row.textPlayer->style.shrinkToFit = true;
  row.textPoint = &ui::Label(*row.row, "TextPoints", {290, 0}, {200, 90}, "", look::body, look::blue);
  row.textPoint->style.align = engine::TextAlign::Right;
  // A bubble's card stands 48 above its tail's tip (72 at the own bubble's 1.5), the tip 35 above
  // this anchor: the others' bubbles are centred on the row, the own one a little higher, and
  // neither reaches the name of the row above. Between a name of five characters and the points.
  row.chatAnchor = &row.row->CreateChild("ChatAnchor");
  row.chatAnchor->SetLocalPosition({90, -83, 0});
  return row;
}

void BuildDoodles(Object& canvas, ResultParts& parts) {
  auto& card = ui::Card(canvas, "CardDoodles", {0, -290}, {kWidth, 196});
  parts.doodleCard = &card.GetObject();
  // Said, so the strip does not read as an empty card: these are the match's own drawings.
  auto& caption = ui::Label(card.GetObject(), "TextDoodles", {-380 + 170, 74}, {340, 40}, "このしあいの らくがき",
                            look::small * 0.85f, look::muted);
  caption.style.align = engine::TextAlign::Left;
  // The drawing canvas's aspect, a little smaller than the title's to leave room for the caption.
  constexpr Vec2 kSlot{126, 111};
  for (int i = 0; i < ResultParts::kDoodleSlots; ++i) {
    float x = (static_cast<float>(i) - 2.0f) * 156;
    auto& frame = ui::Button(card.GetObject(), "ButtonDoodle" + std::to_string(i), {x, -18},
                             {kSlot.x + 10, kSlot.y + 10}, "", look::paper);
    frame.cornerRadius = 14;
    frame.lip = 4;
    auto& raw = frame.GetObject().CreateChild("Image").AddComponent<engine::UiRawImage>();
    raw.size = kSlot;
    raw.raycastTarget = false;
    parts.doodleButtons[static_cast<std::size_t>(i)] = &frame;
    parts.doodleImages[static_cast<std::size_t>(i)] = &raw;
  }
  // Without an image the card says so, as the title's strip does, rather than leave a hole.
  parts.textNoDoodles = &ui::Label(card.GetObject(), "TextNoDoodles", {0, -18}, {kWidth - 80, 110},
                                   "らくがきは まだ ありません", look::body, look::muted);
}

void BuildChats(Object& canvas, ResultParts& parts, const std::array<std::string, ResultParts::kChats>& texts) {
  const std::array<engine::ColorF, 4> colors{look::green, look::blue, look::orange, look::red};
  for (int i = 0; i < ResultParts::kChats; ++i) {
    float x = (static_cast<float>(i) - 1.5f) * 207;
    auto& b = ui::Button(canvas, "ButtonChat" + std::to_string(i), {x, -458}, {195, 96}, texts[i], colors[i]);
    b.cornerRadius = 48;
    b.lip = 6;
    // The longest phrase ("ありがとう！") is wider than a chip at the small size: it shrinks to fit.
    auto* caption = b.GetObject().Find("Label")->GetComponent<engine::UiText>();
    caption->style.size = look::small;
    caption->size = {175, 96};
    caption->style.wrap = false;
    caption->style.shrinkToFit = true;
    parts.chatButtons[static_cast<std::size_t>(i)] = &b;
  }
}

void BuildExits(Object& canvas, ResultParts& parts) {
  parts.buttonRetry = &ui::Button(canvas, "ButtonRetry", {-205, -600}, {410, 130}, "もういちど", look::orange);
  parts.buttonRetry->cornerRadius = 56;
  parts.buttonRetry->lip = 10;
  parts.buttonQuit = &ui::Button(canvas, "ButtonQuit", {215, -600}, {390, 130}, "タイトルへ", look::muted);
  parts.buttonQuit->cornerRadius = 56;
  parts.buttonQuit->lip = 10;
}

}  // namespace

ResultParts BuildResultLayout(engine::World& world, Object& canvas,
                              const std::array<std::string, ResultParts::kChats>& chatTexts) {
  ResultParts parts;
  Background(world);
  BuildHeading(canvas, parts);
  for (int i = 0; i < ResultParts::kRows; ++i) parts.rows[static_cast<std::size_t>(i)] = BuildRow(canvas, i);
  BuildDoodles(canvas, parts);
  BuildChats(canvas, parts, chatTexts);
  BuildExits(canvas, parts);
  return parts;
}

void PlaceResultRow(const ResultParts& parts, int row, int rank) {
  const ResultRow& r = parts.rows[static_cast<std::size_t>(row)];
  r.row->SetLocalPosition({0, kTopRowY - kRowStep * static_cast<float>(rank), 0});
  r.medal->color = kMedals[static_cast<std::size_t>(rank)];
  r.textPlace->style.size = kPlaceSizes[static_cast<std::size_t>(rank)];
}

}  // namespace quibbo

namespace quibbo {

void MarkOwnResultRow(const ResultParts& parts, int row) {
  parts.rows[static_cast<std::size_t>(row)].card->color = {1.0f, 0.93f, 0.78f, 1};
}

}  // namespace quibbo
