#include "game/layouts/panel_layouts.h"

#include <cmath>
#include <string>

#include "game/layouts/panel_style.h"
#include "game/services/loading_animation.h"
#include "game/services/loading_panel.h"
#include "game/services/message_panel.h"
#include "game/services/net_error_panel.h"

namespace quibbo {
namespace {

using namespace panel_style;

constexpr engine::Vec2 kCardSize{780, 620};
constexpr float kButtonHeight = 116;

engine::Object& CardWithHeadline(engine::Object& root, engine::UiText*& headline, engine::UiText*& body) {
  Backdrop(root);
  engine::Object& card = Card(root, "Card", kCardSize, {0, 40}).GetObject();
  headline = &Label(card, "HeadLine", {700, 90}, {0, 215}, kHeading);
  headline->style.outline = 0;
  auto& rule = Card(card, "Rule", {120, 10}, {0, 150}, kOrange);
  rule.shadow = {};
  rule.cornerRadius = 5;
  rule.popIn = false;
  body = &Label(card, "Message", {680, 230}, {0, 20}, kBody);
  return card;
}

void BuildMessagePanel(engine::Object& root) {
  auto& panel = root.AddComponent<MessagePanel>();
  engine::Object& card = CardWithHeadline(root, panel.headLine, panel.message);
  const float y = -200;
  auto action = Button(card, "ButtonAction", {460, kButtonHeight}, {0, y}, kOrange);
  auto ok = Button(card, "ButtonOk", {320, kButtonHeight}, {175, y}, kOrange);
  auto no = Button(card, "ButtonNo", {320, kButtonHeight}, {-175, y}, kMuted);
  panel.btnAction = action.button;
  panel.btnActionText = action.caption;
  panel.btnOk = ok.button;
  panel.btnOkText = ok.caption;
  panel.btnNo = no.button;
  panel.btnNoText = no.caption;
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
  engine::Object& card = CardWithHeadline(root, panel.textHead, panel.textBody);
  auto& badge = Card(card, "Badge", {120, 120}, {0, 330}, kRed);
  badge.cornerRadius = 60;
  Label(badge.GetObject(), "Mark", {120, 120}, {0, 4}, kHuge, kWhite).text = "!";
  auto next = Button(card, "ButtonNext", {460, kButtonHeight}, {0, -200}, kBlue, "リトライ");
  next.button->AddOnClick(panel, [p = &panel] { p->OnNext(); });
  auto info = Button(root, "ButtonInfo", {380, 88}, {0, -380}, kWhite, "最新版を確認");
  info.caption->style.color = kInk;
  info.caption->style.size = kSmall;
  info.button->AddOnClick(panel, [p = &panel] { p->OnInfo(); });
}

void BuildLoadingPanel(engine::Object& root) {
  root.AddComponent<LoadingPanel>();
  Backdrop(root, 0.3f);
  engine::Object& card = Card(root, "Card", {300, 300}, {0, 0}).GetObject();
  engine::Object& symbol = card.CreateChild("Symbol");
  symbol.SetLocalPosition({0, 30, 0});
  symbol.AddComponent<LoadingAnimation>().angle = 6;
  // Eight dots in a ring, fading round it, so the turn reads as a spinner.
  constexpr int kDots = 8;
  for (int i = 0; i < kDots; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / kDots;
    auto& dot = Card(symbol, "Dot" + std::to_string(i), {30, 30}, {70 * std::cos(a), 70 * std::sin(a)}, kOrange);
    dot.cornerRadius = 15;
    dot.shadow = {};
    dot.popIn = false;
    dot.alpha = 0.25f + 0.75f * static_cast<float>(i) / (kDots - 1);
  }
  Label(card, "Text", {280, 60}, {0, -100}, kSmall).text = "よみこみ中…";
}

}  // namespace

void RegisterPanelPrefabs(engine::World& world) {
  world.RegisterPrefab(MessagePanel::kPrefab, BuildMessagePanel);
  world.RegisterPrefab(NetErrorPanel::kPrefab, BuildNetErrorPanel);
  world.RegisterPrefab(LoadingPanel::kPrefab, BuildLoadingPanel);
}

}  // namespace quibbo
