#include "game/layouts/quiz_panel_layout.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/render/drawable.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/canvas/draw_canvas_size.h"
#include "game/canvas/drawing_canvas_view.h"
#include "game/drawing/draw_tracer.h"
#include "game/layouts/look.h"
#include "game/layouts/play_layout.h"
#include "game/layouts/ui_builders.h"
#include "game/quiz/quiz_manager.h"
#include "game/widgets/text_fit.h"

namespace quibbo {
namespace {

using engine::ColorF;
using engine::Object;
using engine::Vec2;

// Everything keeps the design's margin from the screen's sides, and every
// button is at least 96 units tall.
constexpr float kEdge = 450 - look::margin;
// Bands, top to bottom, in design units (y up from the centre). The top
// corners belong to the round label and the quit button, and the players
// panel (with its waiting tab) lies under the chat rows.
constexpr Vec2 kDrawerAt{-65, play_layout::topRowY}, kDrawerSize{330, 96};
constexpr Vec2 kSecAt{165, play_layout::topRowY};
constexpr float kSecDiameter = play_layout::topRowHeight;
constexpr float kCardTop = 576, kCardBottom = 4;
constexpr Vec2 kCardAt{0, (kCardTop + kCardBottom) / 2}, kCardSize{2 * kEdge, kCardTop - kCardBottom};
constexpr float kRailWidth = 96, kRailX = kEdge - 6 - kRailWidth / 2;
constexpr Vec2 kAnswerSize{kEdge - 10, 112};
constexpr float kAnswerRows[2] = {-68, -192};
constexpr Vec2 kChatSize{154, 96};
constexpr float kChatStep = (2 * kEdge - kChatSize.x) / 4;
constexpr float kChatRows[2] = {-306, -408};

constexpr ColorF kWhite{1, 1, 1, 1};
constexpr ColorF kDim{0.227f, 0.165f, 0.102f, 0.45f};
constexpr ColorF kLike{0.96f, 0.42f, 0.58f, 1};
constexpr std::array<ColorF, 4> kAnswerColors = {look::orange, look::blue, look::green, look::red};
constexpr std::array<const char*, 3> kReportReasons = {"文字をかいている", "なにもかいていない", "ふかいな絵"};

engine::UiText& ButtonLabel(engine::UiButton& button) {
  return *button.GetObject().Find("Label")->GetComponent<engine::UiText>();
}

void Header(Object& panel, QuizManager& quiz) {
  Object& drawer = ui::Card(panel, "CardDrawer", kDrawerAt, kDrawerSize).GetObject();
  ui::Label(drawer, "Caption", {0, 26}, {300, 32}, "かいている人", 26, look::muted).popIn = false;
  quiz.textDrawer = &ui::Label(drawer, "TextDrawer", {0, -14}, {300, 50}, "", 40, look::ink);
  quiz.textDrawer->style.wrap = false;
  quiz.textDrawer->style.shrinkToFit = true;
  quiz.textDrawer->popIn = false;

  auto& badge = ui::Shape(panel, "BadgeSec", kSecAt, {kSecDiameter, kSecDiameter}, look::orange, kSecDiameter / 2);
  badge.shadow = {12, {0, -6}, look::shadow};
  quiz.textSec = &ui::Label(badge.GetObject(), "TextSec", {0, 2}, {kSecDiameter, 96}, "", look::large, kWhite);
  quiz.textSec->style.outline = 4;
  quiz.textSec->style.outlineColor = {0.75f, 0.36f, 0.05f, 1};
  // Its scale bumps every second of the last ten; a pop would fight that.
  quiz.textSec->popIn = false;
}

// The replay canvas at the drawer's proportions, as tall as the card allows,
// with the same buffer as the drawer's so a pen is as thick on every device.
DrawingCanvasView& CanvasCard(Object& panel) {
  ui::Card(panel, "CardCanvas", kCardAt, kCardSize);
  const float height = kCardSize.y - 28;
  const float width = std::min(height * kDrawCanvasWidth / kDrawCanvasHeight, 2 * (kRailX - kRailWidth / 2 - 12));
  Object& o = panel.CreateChild("QuizCanvas");
  o.SetLocalPosition({kCardAt.x, kCardAt.y, 0});
  auto& view = o.AddComponent<DrawingCanvasView>(kDrawCanvasWidth, kDrawCanvasHeight);
  view.size = {width, width * kDrawCanvasHeight / kDrawCanvasWidth};
  view.popIn = false;  // it shows the card's inside; the card pops
  o.AddComponent<DrawTracer>(view.Tool());
  return view;
}

// Give-up on the left of the canvas; like and report on the right.
void Rails(Object& panel, QuizManager& quiz) {
  auto& giveUp = ui::Button(panel, "ButtonGiveUp", {-kRailX, kCardBottom + 130}, {kRailWidth, 200}, "ギブ\nアップ",
                            look::muted);
  ButtonLabel(giveUp).style.size = 30;
  giveUp.AddOnClick(quiz, [&quiz] { quiz.OnGiveUp(); });

  auto& like = ui::Button(panel, "ButtonLike", {kRailX, kCardBottom + 190}, {kRailWidth, kRailWidth}, "♥", kLike);
  like.cornerRadius = kRailWidth / 2;
  quiz.textLike = &ButtonLabel(like);
  quiz.textLike->text = "♡";
  quiz.textLike->style.size = look::large;
  like.AddOnClick(quiz, [&quiz] { quiz.OnLike(); });
  quiz.buttonLike = &like.GetObject();

  auto& report = ui::Button(panel, "ButtonReport", {kRailX, kCardBottom + 76}, {kRailWidth, kRailWidth}, "！",
                            look::muted);
  report.cornerRadius = kRailWidth / 2;
  report.AddOnClick(quiz, [&quiz] { quiz.OnKick(QuizManager::kickOpen); });
  quiz.buttonKick = &report.GetObject();
}

void Answers(Object& panel, QuizManager& quiz) {
  for (int i = 0; i < QuizManager::answerCount; ++i) {
    const Vec2 at{(i % 2 == 0 ? -1 : 1) * (kEdge - kAnswerSize.x / 2), kAnswerRows[i / 2]};
    auto& button = ui::Button(panel, "ButtonAnswer" + std::to_string(i), at, kAnswerSize, "", kAnswerColors[i]);
    engine::UiText& label = ButtonLabel(button);
    label.size = kAnswerSize - Vec2{32, 16};
    label.style.outline = 3;
    label.style.outlineColor = engine::Darken(kAnswerColors[i], 0.65f);
    label.GetObject().AddComponent<TextFit>().maxSize = 50;
    quiz.textAnswers[i] = &label;
    button.AddOnClick(quiz, [&quiz, i] { quiz.OnAnswers(i); });
  }
}

void Chats(Object& panel, QuizManager& quiz, std::span<const std::string_view> chatList) {
  for (int i = 0; i < QuizManager::chatCount; ++i) {
    const Vec2 at{-2 * kChatStep + static_cast<float>(i % 5) * kChatStep, kChatRows[i / 5]};
    const std::size_t id = static_cast<std::size_t>(i) + 1;
    std::string phrase = id < chatList.size() ? std::string(chatList[id]) : "";
    auto& button = ui::Button(panel, "ButtonChat" + std::to_string(i), at, kChatSize, std::move(phrase), kWhite);
    engine::UiText& label = ButtonLabel(button);
    label.style.color = look::ink;
    label.style.size = look::small;
    label.style.wrap = false;
    label.style.shrinkToFit = true;
    label.size = kChatSize - Vec2{16, 0};
    button.AddOnClick(quiz, [&quiz, i] { quiz.OnChat(i); });
  }
}

// The intro over the canvas; a tap anywhere on it closes it.
void IntroOverlay(Object& panel, QuizManager& quiz) {
  auto& dim = ui::Button(panel, "PanelMessage", kCardAt, kCardSize, "", kDim);
  dim.lip = 0;
  dim.shadow = {};
  dim.cornerRadius = look::corner;
  dim.GetObject().Find("Label")->SetActive(false);
  dim.AddOnClick(quiz, [&quiz] { quiz.OnMessage(); });
  auto& card = ui::Card(dim.GetObject(), "Card", {0, 0}, {700, 280});
  card.raycastTarget = false;
  quiz.textMessage = &ui::Label(card.GetObject(), "TextMessage", {0, 0}, {640, 240}, "", look::body, look::ink);
  quiz.panelMessage = &dim.GetObject();
  quiz.panelMessage->SetActive(false);
}

// This player's outcome, over the lower part of the canvas so the drawing
// still shows above it, and narrow enough to leave the rails free: like is
// what a player taps after the guess.
void ResultOverlay(Object& panel, QuizManager& quiz) {
  auto& card = ui::Card(panel, "PanelResult", {0, kCardBottom + 190}, {600, 330});
  Object& o = card.GetObject();
  quiz.textAdjective = &ui::Label(o, "TextAdjective", {0, 128}, {560, 40}, "", 28, look::muted);
  quiz.textResult = &ui::Label(o, "TextResult", {0, 10}, {560, 200}, "", look::large, look::orange);
  quiz.textResult->style.outline = 4;
  // The time-up and a wrong guess name the answer on a line of its own: three
  // lines, the answer's perhaps wrapping, where "せいかい！" takes one.
  auto& fit = quiz.textResult->GetObject().AddComponent<TextFit>();
  fit.maxSize = look::large;
  fit.minSize = look::small;
  fit.maxLines = 4;
  quiz.textAnswer = &ui::Label(o, "TextAnswer", {0, -122}, {560, 50}, "", 36, look::ink);
  for (engine::UiText* line : {quiz.textAnswer, quiz.textAdjective}) {
    line->style.wrap = false;
    line->style.shrinkToFit = true;
  }
  quiz.panelResult = &o;
  quiz.panelResult->SetActive(false);
}

// The report's reasons over everything; the dim takes every touch until it
// closes. It lies beside the panel, under the Canvas, so that it can be
// brought over the play scene's own pieces when it opens.
void KickOverlay(Object& canvas, QuizManager& quiz) {
  auto& dim = ui::Shape(canvas, "PanelKick", {0, 0}, engine::kDesignSize, kDim, 0);
  Object& card = ui::Card(dim.GetObject(), "Card", {0, 40}, {720, 700}).GetObject();
  ui::Label(card, "TextTitle", {0, 272}, {660, 70}, "この絵をつうほうする", look::body, look::ink);
  ui::Label(card, "TextHint", {0, 210}, {660, 46}, "りゆうをえらんでね", look::small, look::muted);
  for (int i = 0; i < 3; ++i) {
    auto& button = ui::Button(card, "ButtonReport" + std::to_string(i), {0, 105.0f - static_cast<float>(i) * 130},
                              {600, 108}, kReportReasons[i], look::red);
    button.AddOnClick(quiz, [&quiz, i] { quiz.OnKick(i + 1); });
  }
  auto& cancel = ui::Button(card, "ButtonReportCancel", {0, -285}, {360, 96}, "やめる", look::muted);
  cancel.AddOnClick(quiz, [&quiz] { quiz.OnKick(QuizManager::kickCancel); });
  quiz.panelKick = &dim.GetObject();
  quiz.panelKick->SetActive(false);
}

}  // namespace

QuizPanelParts BuildQuizPanel(Object& canvas, std::span<const std::string_view> chatList) {
  Object& panel = canvas.CreateChild("PanelQuiz");
  QuizManager& quiz = panel.AddComponent<QuizManager>();
  quiz.panelQuiz = &panel;
  QuizPanelParts parts{&quiz, &panel, nullptr};
  Header(panel, quiz);
  parts.canvas = &CanvasCard(panel);
  Rails(panel, quiz);
  Answers(panel, quiz);
  Chats(panel, quiz, chatList);
  ResultOverlay(panel, quiz);
  IntroOverlay(panel, quiz);
  KickOverlay(canvas, quiz);
  panel.SetActive(false);
  return parts;
}

}  // namespace quibbo
