// The guessing panel's layout as a player holds the phone: every control
// inside the margins, tall enough to hit, none over another, clear of the play
// scene's top corners and players band, and the replay canvas the largest
// thing at the drawer's proportions; the result card's texts inside the card.
#include "game/layouts/quiz_panel_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/font_library.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_element.h"
#include "engine/ui/ui_text.h"
#include "engine/world.h"
#include "game/canvas/draw_canvas_size.h"
#include "game/canvas/drawing_canvas_view.h"
#include "game/layouts/look.h"
#include "game/layouts/play_layout.h"
#include "game/match/turn_state.h"
#include "game/match/ui_players.h"
#include "game/quiz/quiz_manager.h"
#include "game/scenes/scene_play.h"

namespace quibbo {
namespace {

bool Overlap(const engine::RectF& a, const engine::RectF& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
std::string Describe(const engine::RectF& r) {
  return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ") " + std::to_string(r.w) + " x " +
         std::to_string(r.h);
}

TEST(QuizPanelLayout, ControlsFitTheScreenAndLeaveThePlayScenesPiecesClear) {
  engine::World world;
  engine::Object& canvas = engine::UiCanvas::Ensure(world).GetObject();
  QuizPanelParts parts = BuildQuizPanel(canvas, ScenePlay::chatListJp);
  parts.panel->SetActive(true);

  std::vector<std::string> names = {"ButtonGiveUp", "ButtonLike", "ButtonReport",
                                    "CardDrawer",   "BadgeSec",   "CardCanvas"};
  for (int i = 0; i < 4; ++i) names.push_back("ButtonAnswer" + std::to_string(i));
  for (int i = 0; i < 10; ++i) names.push_back("ButtonChat" + std::to_string(i));
  std::vector<engine::RectF> rects;
  for (const std::string& name : names) {
    engine::Object* o = parts.panel->Find(name);
    ASSERT_NE(o, nullptr) << name;
    rects.push_back(o->GetComponent<engine::UiElement>()->WorldRect());
  }

  const float edge = 450 - look::margin;
  const float topCornerInner = 450 - look::margin - play_layout::topCornerWidth;
  const float topRowBottom = play_layout::topRowY - play_layout::topRowHeight / 2;
  // The players panel and its waiting tab above it.
  const float playersTop = UIPlayers::guesserY + play_layout::playersHeight / 2 + 44;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const engine::RectF& r = rects[i];
    SCOPED_TRACE(names[i] + " " + Describe(r));
    EXPECT_GE(r.x, -edge);
    EXPECT_LE(r.x + r.w, edge);
    EXPECT_LE(r.y + r.h, 700 - 14);
    EXPECT_GE(r.y, playersTop) << "over the players panel";
    if (names[i].rfind("Button", 0) == 0) {
      EXPECT_GE(r.h, 96) << "a touch target";
    }
    if (r.y + r.h > topRowBottom) {
      EXPECT_GE(r.x, -topCornerInner) << "in the round label's corner";
      EXPECT_LE(r.x + r.w, topCornerInner) << "in the quit button's corner";
    }
    for (std::size_t j = i + 1; j < names.size(); ++j) {
      // The rails lie on the canvas card, beside the canvas itself.
      if (names[j] == "CardCanvas") continue;
      EXPECT_FALSE(Overlap(r, rects[j])) << "overlaps " << names[j] << " " << Describe(rects[j]);
    }
  }

  const engine::RectF shown = parts.canvas->WorldRect();
  EXPECT_NEAR(shown.w / shown.h, kDrawCanvasWidth / kDrawCanvasHeight, 0.01) << "the drawer's proportions";
  EXPECT_EQ(parts.canvas->Tool().Width(), kDrawCanvasWidth) << "the drawer's canvas units: pens as thick";
  for (const char* rail : {"ButtonGiveUp", "ButtonLike", "ButtonReport"}) {
    EXPECT_FALSE(Overlap(shown, parts.panel->Find(rail)->GetComponent<engine::UiElement>()->WorldRect()))
        << rail << " covers the drawing";
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] != "CardCanvas") {
      EXPECT_GT(shown.w * shown.h, rects[i].w * rects[i].h) << names[i];
    }
  }
}

// Every outcome the card shows, set in the real font as the renderer sets it
// (one pixel a design unit): every line inside the label's box, and the block
// of lines no taller than it. The time-up and a wrong guess take three lines
// of their own, and a long answer wraps once more at the largest size.
TEST(QuizPanelLayout, EveryOutcomeFitsTheResultCard) {
  engine::FontLibrary fonts;
  if (fonts.FontFile().empty()) GTEST_SKIP() << "the game's font is not installed";
  const std::string longAnswer = "ふわふわのおおきなハンバーガー";
  struct Case {
    const char* what;
    std::string text;  // empty: the panel's own time-up
  };
  const Case cases[] = {
      {"right", "せいかい！"},
      {"wrong", "せいかいは\n" + longAnswer + "\nでした"},
      {"time-up", ""},
      {"the drawer left", "絵をかく人のネットが切れました\n>_<"},
      {"late entry", "次のターンから参加します"},
      {"all right", "全員正解！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::World world;
    engine::Object& canvas = engine::UiCanvas::Ensure(world).GetObject();
    QuizPanelParts parts = BuildQuizPanel(canvas, ScenePlay::chatListJp);
    parts.panel->SetActive(true);
    TurnState::answers = {longAnswer, "ねこ", "いぬ", "かいじゅう"};
    world.Tick(1.0 / 60);
    QuizManager& quiz = *parts.quizManager;
    quiz.OnMessage();
    if (c.text.empty()) {
      quiz.ShowTimeUp();
    } else {
      quiz.ShowResult(c.text);
    }
    world.Tick(1.0 / 60);
    const engine::UiText& label = *quiz.textResult;
    // The label's own box: the card may still be popping in.
    const engine::RectF box{0, 0, label.size.x, label.size.y};
    const int px = static_cast<int>(label.style.size);
    std::vector<std::string> lines = engine::BreakLines(label.text, box.w, [&](std::string_view piece) {
      return fonts.Measure(piece, px);
    });
    for (const std::string& line : lines) EXPECT_LE(fonts.Measure(line, px), box.w) << line;
    EXPECT_LE(static_cast<float>(lines.size()) * label.style.size * label.style.lineSpacing, box.h)
        << lines.size() << " lines at " << label.style.size << ": " << label.text;
    EXPECT_GE(label.style.size, look::small) << "still read at a glance";
  }
  TurnState::answers = {};
}

}  // namespace
}  // namespace quibbo
