#include "game/layouts/play_layout.h"

#include <string>

#include "game/layouts/look.h"
#include "game/layouts/ui_builders.h"
#include "game/match/chat_bubble.h"
#include "game/match/ui_players.h"
#include "game/widgets/ui_notice.h"

namespace quibbo::play_layout {
namespace {

using engine::ColorF;
using engine::Object;
using engine::Vec2;

constexpr ColorF kMuted{0.62f, 0.55f, 0.48f, 1};
constexpr ColorF kPoints{0.86f, 0.45f, 0.05f, 1};
constexpr ColorF kRule{0.93f, 0.88f, 0.8f, 1};
constexpr ColorF kWhite{1, 1, 1, 1};
constexpr float kSlotWidth = playersWidth / playerSlots;

float SlotX(int slot) { return (static_cast<float>(slot) - (playerSlots - 1) * 0.5f) * kSlotWidth; }

engine::UiText& Fitted(engine::UiText& label) {
  label.style.wrap = false;
  label.style.shrinkToFit = true;
  return label;
}

void BuildSlot(Object& card, int slot, PlayersPanel& out) {
  float x = SlotX(slot);
  std::string n = std::to_string(slot);
  if (slot > 0) {
    ui::Shape(card, "Rule" + n, {x - kSlotWidth / 2, 0}, {3, playersHeight - 40}, kRule, 1.5f).raycastTarget = false;
  }
  auto& name = Fitted(ui::Label(card, "TextPlayer" + n, {x - 22, 22}, {140, 46}, "-", 32, look::ink));
  auto& points = Fitted(ui::Label(card, "TextPoint" + n, {x, -30}, {180, 40}, "", 30, kPoints));
  // The mark is a round sticker at the slot's top right; its label is the child "Text".
  auto& mark = ui::Shape(card, "ImagePlayerOX" + n, {x + 74, 30}, {54, 54}, look::green, 27);
  mark.shadow = {6, {0, -3}, look::shadow};
  mark.raycastTarget = false;
  ui::Label(mark.GetObject(), "Text", {0, 2}, {54, 54}, "○", 38, kWhite);
  mark.GetObject().SetActive(false);
  out.textPlayers.push_back(&name);
  out.textPoints.push_back(&points);
  out.imagePlayerOX.push_back(&mark);
}

// A wide ribbon across the middle that slides in and folds away by itself.
Object& BuildNotice(Object& canvas, const std::string& name, ColorF color, const std::string& head,
                    const std::string& line) {
  Object& o = canvas.CreateChild(name);
  o.SetLocalPosition({0, 60, 0});
  // Narrower than the screen by the drift of the notice, so it never touches an edge.
  auto& ribbon = ui::Shape(o, "Ribbon", {0, 0}, {780, 200}, color, look::corner);
  ribbon.shadow = {18, {0, -8}, look::shadow};
  ribbon.popIn = false;
  ribbon.raycastTarget = false;
  auto& big = ui::Label(o, "TextHead", {0, 30}, {740, 100}, head, look::large, kWhite);
  big.style.outline = 5;
  big.style.outlineColor = look::ink;
  big.popIn = false;
  ui::Label(o, "TextLine", {0, -55}, {740, 60}, line, look::body, kWhite).popIn = false;
  o.AddComponent<UINotice>().totalSec = 4;
  o.SetActive(false);
  return o;
}

Object& BuildPanelAlone(Object& canvas, PlayHud& hud) {
  Object& panel = ui::Card(canvas, "PanelAlone", {0, 0}, {720, 440}).GetObject();
  ui::Label(panel, "TextAlone", {0, 90}, {640, 180}, "ひとりで\nかいてみる？", look::large, look::ink);
  hud.buttonDrawAlone = &ui::Button(panel, "ButtonDrawAlone", {0, -120}, {340, 120}, "かく", look::green);
  panel.SetActive(false);
  return panel;
}

// The bubble's object sits at the tip of its tail, so it grows upward from
// above the name it speaks for instead of covering it.
void BuildChatBubble(Object& root) {
  constexpr float kWidth = 190, kHeight = 70, kLift = 48;
  auto& bubble = root.AddComponent<ChatBubble>();
  bubble.halfWidth = kWidth / 2;
  auto& tail = ui::Shape(root, "Tail", {0, kLift - kHeight / 2 + 2}, {24, 24}, kWhite, 3);
  tail.GetObject().SetLocalRotationZ(45);
  tail.popIn = false;
  tail.raycastTarget = false;
  auto& card = ui::Shape(root, "Card", {0, kLift}, {kWidth, kHeight}, kWhite, kHeight / 2);
  card.shadow = {12, {0, -5}, look::shadow};
  card.popIn = false;
  card.raycastTarget = false;
  auto& text = Fitted(ui::Label(root, "Text", {0, kLift + 2}, {kWidth - 28, kHeight - 12}, "", 36, look::ink));
  text.popIn = false;
  bubble.text = &text;
}

}  // namespace

PlayersPanel BuildPlayersPanel(Object& canvas) {
  PlayersPanel out;
  auto& card = ui::Card(canvas, "PanelPlayers", {0, UIPlayers::guesserY}, {playersWidth, playersHeight});
  out.panel = &card.GetObject();
  // The panel only shows: touches go through to what lies under it.
  card.raycastTarget = false;
  for (int slot = 0; slot < playerSlots; ++slot) BuildSlot(*out.panel, slot, out);
  // A tab on the card's top edge while the room waits for players.
  auto& waiting = ui::Shape(*out.panel, "ImageWaiting", {-270, playersHeight / 2 + 22}, {260, 44}, look::yellow,
                            22);
  waiting.raycastTarget = false;
  Fitted(ui::Label(waiting.GetObject(), "Text", {0, 0}, {240, 40}, "なかまを まってるよ", 28, look::ink));
  out.imageWaiting = &waiting.GetObject();
  out.uiPlayers = &out.panel->AddComponent<UIPlayers>();
  out.uiPlayers->markColors = {look::red, look::green, look::orange, kMuted};
  return out;
}

PlayHud BuildPlayHud(Object& canvas) {
  PlayHud hud;
  float cornerX = 450 - look::margin - topCornerWidth / 2;
  // The label sits on a card of its own; both go together when the round is not shown.
  auto& pill = ui::Card(canvas, "TextRound", {-cornerX, topRowY}, {topCornerWidth, 84});
  hud.roundPanel = &pill.GetObject();
  hud.textRound = &Fitted(
      ui::Label(pill.GetObject(), "Text", {0, 0}, {topCornerWidth - 24, 70}, "", look::body, look::ink));
  hud.buttonQuit = &ui::Button(canvas, "ButtonQuit", {cornerX, topRowY}, {topCornerWidth, topRowHeight - 4},
                               "やめる", look::red);
  hud.noticePointStart = &BuildNotice(canvas, "NoticePointStart", look::orange, "ここから とくてん！",
                                      "はやく あてるほど ポイント");
  hud.noticeFinalDouble = &BuildNotice(canvas, "NoticeFinalDouble", look::red, "さいごの ラウンド！",
                                       "とくてん 2ばい！");
  hud.panelAlone = &BuildPanelAlone(canvas, hud);
  return hud;
}

void RegisterPlayPrefabs(engine::World& world) { world.RegisterPrefab(ChatBubble::kPrefab, BuildChatBubble); }

}  // namespace quibbo::play_layout
