/*
 * Holds the builders for the game's pop-up panels and registers each under the key of the
 * component it serves. A builder receives an empty root, adds the panel's component to it, builds
 * the visuals beneath, stores the widgets the component needs in its fields, and routes clicks
 * back to its methods. Texts that depend on the occasion are left blank for the component to fill.
 */
#include "game/layouts/panel_layouts.h"

#include <cmath>
#include <string>

#include "game/ads/house_ad_card.h"
#include "game/layouts/panel_style.h"
#include "game/panels/loading_panel.h"
#include "game/panels/message_panel.h"
#include "game/panels/net_error_panel.h"
#include "game/widgets/loading_animation.h"

namespace quibbo {
namespace {

using namespace panel_style;

constexpr engine::Vec2 kCardSize{780, 620};
constexpr float kButtonHeight = 116;

// The two pointers are passed by reference, so the caller's own fields are filled in directly. The
// card is returned for the caller to add its buttons.
engine::Object& CardWithHeadline(engine::Object& root, engine::UiText*& headline, engine::UiText*& body) {
  Backdrop(root);
  engine::Object& card = Card(root, "Card", kCardSize, {0, 40}).GetObject();
  headline = &Label(card, "HeadLine", {700, 90}, {0, 215}, look::large);
  headline->style.outline = 0;
  // A plain card doubles as the accent line: without a shadow, and with a radius of half its
  // height of 10, it becomes a small rounded bar.
  auto& rule = Card(card, "Rule", {120, 10}, {0, 150}, look::orange);
  rule.shadow = {};
  rule.cornerRadius = 5;
  rule.popIn = false;
  body = &Label(card, "Message", {680, 230}, {0, 20}, look::body);
  return card;
}

void BuildMessagePanel(engine::Object& root) {
  // The component has to exist before the card is built, because its fields are handed over as the
  // places to store the headline and message.
  auto& panel = root.AddComponent<MessagePanel>();
  engine::Object& card = CardWithHeadline(root, panel.headLine, panel.message);
  const float y = -200;
  // The single action button spans -230 to 230, while the OK and No pair begins 15 from the centre
  // on either side at the same height. They would overlap if shown together, so a message uses
  // either the one or the pair.
  auto action = Button(card, "ButtonAction", {460, kButtonHeight}, {0, y}, look::orange);
  auto ok = Button(card, "ButtonOk", {320, kButtonHeight}, {175, y}, look::orange);
  auto no = Button(card, "ButtonNo", {320, kButtonHeight}, {-175, y}, look::muted);
  panel.btnAction = action.button;
  panel.btnActionText = action.caption;
  panel.btnOk = ok.button;
  panel.btnOkText = ok.caption;
  panel.btnNo = no.button;
  panel.btnNoText = no.caption;
  // The handler copies a plain pointer instead of referring to the local name `panel`, which is
  // gone once this builder returns. The buttons sit below the root that carries the component.
  action.button->AddOnClick(panel, [p = &panel] { p->OnAction(); });
  ok.button->AddOnClick(panel, [p = &panel] { p->OnOk(); });
  no.button->AddOnClick(panel, [p = &panel] { p->OnNo(); });
}

void BuildNetErrorPanel(engine::Object& root) {
  auto& panel = root.AddComponent<NetErrorPanel>();
  // The no-network texts, in the voice of the other services' panels.
  panel.noNetHead = "ネットワークアクセス";
  panel.noNetBody = "ネットワークに接続できませんでした";
  panel.noNetBodyOffline = "ネットワークに接続できませんでした\nネットワーク接続状況をご確認ください";
  Backdrop(root);
  engine::Object& card = Card(root, "Card", {800, 760}, {0, 40}).GetObject();
  // The card is 760 tall, so a centre at y 380 puts the badge exactly across its top edge, half in
  // and half out. A radius of 60 on 120 makes it round.
  auto& badge = Card(card, "Badge", {120, 120}, {0, 380}, look::red);
  badge.cornerRadius = 60;
  Label(badge.GetObject(), "Mark", {120, 120}, {0, 4}, look::huge, look::card).text = "!";
  panel.textHead = &Label(card, "HeadLine", {720, 90}, {0, 250}, look::large);
  auto& rule = Card(card, "Rule", {120, 10}, {0, 185}, look::orange);
  rule.shadow = {};
  rule.cornerRadius = 5;
  panel.textBody = &Label(card, "Message", {740, 220}, {0, 50}, 36);
  auto next = Button(card, "ButtonNext", {460, kButtonHeight}, {0, -160}, look::blue, "リトライ");
  next.button->AddOnClick(panel, [p = &panel] { p->OnNext(); });
  auto info = Button(card, "ButtonInfo", {340, 80}, {0, -300}, look::paper, "最新版を確認");
  // This button is paper-coloured, so its caption is set to ink to stay readable; the smaller text
  // and lower lip mark it as secondary to the retry button.
  info.caption->style.color = look::ink;
  info.caption->style.size = look::small;
  info.button->lip = 4;
  info.button->AddOnClick(panel, [p = &panel] { p->OnInfo(); });
}

void BuildLoadingPanel(engine::Object& root) {
  root.AddComponent<LoadingPanel>();
  Backdrop(root, 0.3f);
  engine::Object& card = Card(root, "Card", {300, 300}, {0, 0}).GetObject();
  // The dots are children of this object, so turning it turns the whole ring while the card and
  // its text stay still.
  engine::Object& symbol = card.CreateChild("Symbol");
  symbol.SetLocalPosition({0, 30, 0});
  symbol.AddComponent<LoadingAnimation>().angle = 6;
  // Eight dots in a ring, fading round it, so the turn reads as a spinner.
  constexpr int kDots = 8;
  for (int i = 0; i < kDots; ++i) {
    // Dots are 45 degrees apart on a radius of 70: the first at (70, 0), the third at about (0,
    // 70). Neighbouring centres are about 54 apart, which keeps dots of 30 clear of each other.
    const float a = 6.2831853f * static_cast<float>(i) / kDots;
    auto& dot = Card(symbol, "Dot" + std::to_string(i), {30, 30}, {70 * std::cos(a), 70 * std::sin(a)},
                     look::orange);
    dot.cornerRadius = 15;
    dot.shadow = {};
    dot.popIn = false;
    // Dividing by one less than the count lets the range reach both ends, from 0.25 for the first
    // dot to 1.0 for the last. The count must therefore stay above one.
    dot.alpha = 0.25f + 0.75f * static_cast<float>(i) / (kDots - 1);
  }
  Label(card, "Text", {280, 60}, {0, -100}, look::small).text = "よみこみ中…";
}

// Lays the advert out as a full page: the root itself carries the 900 by 1400 paper sheet instead
// of a dimmed backdrop. The badge and countdown sit above the main card, whose top edge is at 540,
// and the note and close button sit below its bottom edge at -460.
void BuildHouseAd(engine::Object& root) {
  auto& card = root.AddComponent<HouseAdCard>();
  auto& sheet = root.AddComponent<engine::UiImage>();
  sheet.size = {900, 1400};
  sheet.color = look::paper;
  sheet.popIn = false;
  auto& pr = Card(root, "Badge", {110, 64}, {-340, 620}, look::ink);
  pr.shadow = {};
  pr.cornerRadius = 32;
  Label(pr.GetObject(), "Text", {110, 64}, {0, 0}, look::small, look::card).text = "PR";
  card.countdown = &Label(root, "Countdown", {300, 64}, {290, 620}, look::small, look::muted);
  engine::Object& main = Card(root, "Card", {800, 1000}, {0, 40}).GetObject();
  card.art = &Card(main, "Art", {500, 500}, {0, 170}, look::orange);
  // Half of 500, so the art area is a full circle; a new size needs a new radius.
  card.art->cornerRadius = 250;
  card.art->shadow = {};
  auto& doodle = Label(card.art->GetObject(), "Mark", {500, 500}, {0, 10}, 280, look::card);
  doodle.text = "？";
  doodle.style.outline = 0;
  auto& title = Label(main, "Logo", {700, 60}, {0, 455}, look::small, look::muted);
  title.text = "Quibbo";
  card.headline = &Label(main, "Headline", {740, 100}, {0, -190}, look::large);
  card.body = &Label(main, "Body", {700, 160}, {0, -320}, look::body);
  card.note = &Label(root, "Note", {700, 60}, {0, -540}, look::small, look::muted);
  auto close = Button(root, "ButtonClose", {300, 100}, {0, -630}, look::ink, "とじる");
  // The button is stored as well as wired, so the component can reach it besides receiving its
  // click.
  card.closeButton = close.button;
  close.button->AddOnClick(card, [c = &card] { c->OnClose(); });
}

}  // namespace

// Each key belongs to the component that its builder adds to the root. Keep the pairs matched, or
// a request for one panel would produce another without its expected component.
void RegisterPanelPrefabs(engine::World& world) {
  world.RegisterPrefab(MessagePanel::kPrefab, BuildMessagePanel);
  world.RegisterPrefab(NetErrorPanel::kPrefab, BuildNetErrorPanel);
  world.RegisterPrefab(LoadingPanel::kPrefab, BuildLoadingPanel);
  world.RegisterPrefab(HouseAdCard::kPrefab, BuildHouseAd);
}

}  // namespace quibbo
