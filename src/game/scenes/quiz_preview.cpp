/*
 * Registers four scenes that fill the guessing panel with made-up match data. Each scene's builder
 * writes four answers into TurnState, builds the quiz panel and the pieces around it, and adds a
 * QuizPreview behaviour. On its second frame that behaviour draws a cat on the canvas, writes a
 * drawer's name and the seconds, and then drives QuizManager into the moment the scene stands for.
 */
#include "game/scenes/quiz_preview.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/ui_canvas.h"
#include "game/canvas/drawing_canvas_view.h"
#include "game/canvas/pen_palette.h"
#include "game/layouts/look.h"
#include "game/layouts/play_layout.h"
#include "game/layouts/quiz_panel_layout.h"
#include "game/layouts/ui_builders.h"
#include "game/match/turn_state.h"
#include "game/quiz/quiz_manager.h"
#include "game/scenes/scene_play.h"

namespace quibbo {
namespace {

using engine::Vec2;

// One stroke in canvas rates (0..1 from the bottom-left).
struct Stroke {
  // Palette id, resolved by GetColor when the stroke is drawn.
  int color;
  float size;
  // Must hold at least one point, since DrawStrokes reads the first one unchecked.
  std::vector<Vec2> points;
};

// Walks the ellipse from one angle to the other, in radians, and includes both ends, so steps + 1
// points come back. steps must be above zero because it divides. With centre (0.5, 0.45), radius
// (0.22, 0.28) and 64 steps over a full turn, step 16 is a quarter turn and gives about (0.5,
// 0.73).
std::vector<Vec2> Circle(Vec2 centre, Vec2 radius, float from, float to, int steps) {
  std::vector<Vec2> points;
  for (int i = 0; i <= steps; ++i) {
    float a = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
    points.push_back({centre.x + radius.x * std::cos(a), centre.y + radius.y * std::sin(a)});
  }
  return points;
}

// Guessing has no branch of its own in Update: it is the common state that the other three build
// on.
enum class QuizPreviewMoment { Guessing, Result, TimeUp, Report };

// A cat's face, half drawn: what a guesser sees a few seconds into a turn.
std::vector<Stroke> CatStrokes() {
  constexpr float pi = 3.14159265f;
  return {
      {0, 23, Circle({0.5f, 0.45f}, {0.22f, 0.28f}, 0, 2 * pi, 64)},
      {0, 23, {{0.31f, 0.62f}, {0.33f, 0.86f}, {0.43f, 0.71f}}},
      {0, 23, {{0.57f, 0.71f}, {0.67f, 0.86f}, {0.69f, 0.62f}}},
      {0, 30, Circle({0.42f, 0.5f}, {0.02f, 0.03f}, 0, 2 * pi, 12)},
      {0, 30, Circle({0.58f, 0.5f}, {0.02f, 0.03f}, 0, 2 * pi, 12)},
      {8, 23, {{0.47f, 0.4f}, {0.5f, 0.37f}, {0.53f, 0.4f}}},
      {0, 16, {{0.2f, 0.42f}, {0.38f, 0.4f}}},
      {0, 16, {{0.62f, 0.4f}, {0.8f, 0.42f}}},
  };
}

// Replays each stroke through the same start, move and end calls, with size and colour set before
// the pen goes down. The loop begins at the first point again, so a stroke of one point still gets
// a move. After the loop p holds the last point, which is where the stroke ends.
void DrawStrokes(SimpleDrawingTool& tool, const std::vector<Stroke>& strokes) {
  for (const Stroke& s : strokes) {
    tool.SetBrushSize(s.size);
    tool.SetColor(GetColor(s.color), s.color == kWhiteColorId);
    Vec2 p;
    tool.ConvertCanvasRatetoScreenP(s.points.front(), p);
    tool.StartDraw(p, true);
    for (const Vec2& rate : s.points) {
      tool.ConvertCanvasRatetoScreenP(rate, p);
      tool.MoveDraw(p, true);
    }
    tool.EndDraw(p);
  }
}

// Fills the panel as a running turn would, one frame after it started.
class QuizPreview : public engine::Behaviour {
 public:
  QuizPreview(QuizPanelParts parts, QuizPreviewMoment moment) : parts_(parts), moment_(moment) {}

 protected:
  void Update() override {
    // The first Update is passed over and the second does all the work. Later ones return here, so
    // nothing is drawn or answered twice.
    if (++frames_ != 2) return;
    QuizManager& quiz = *parts_.quizManager;
    DrawStrokes(parts_.canvas->Tool(), CatStrokes());
    // Comes before the texts are written, so the sample name and seconds are the ones left
    // standing.
    quiz.OnMessage();
    quiz.textDrawer->text = "さくらんぼ";
    quiz.textSec->text = "42";
    quiz.buttonKick->SetActive(true);
    quiz.buttonLike->SetActive(true);
    if (moment_ == QuizPreviewMoment::Result) {
      // Asks the manager for the right index, so the scene does not depend on where the answer
      // sits among the four.
      quiz.OnAnswers(quiz.CorrectAnswerIndex());
      quiz.ShowResult("せいかい！");
    } else if (moment_ == QuizPreviewMoment::TimeUp) {
      // The longest answer as the right one: the card's worst case.
      std::swap(TurnState::answers[0], TurnState::answers[3]);
      quiz.textSec->text = "0";
      // Runs after the swap, which has moved the answer at index 3 to index 0.
      quiz.ShowTimeUp();
    } else if (moment_ == QuizPreviewMoment::Report) {
      quiz.OnKick(QuizManager::kickOpen);
    }
  }

 private:
  QuizPanelParts parts_;
  QuizPreviewMoment moment_;
  int frames_ = 0;
};

// The players panel and the top corners as the play scene shows them to a guesser.
void PlayPieces(engine::Object& canvas) {
  play_layout::PlayersPanel players = play_layout::BuildPlayersPanel(canvas);
  // The two arrays run in parallel, one entry per player slot.
  const char* names[] = {"たろう", "さくらんぼ", "あなた", "-"};
  const char* points[] = {"300点", "100点", "0点", ""};
  for (int slot = 0; slot < 4; ++slot) {
    players.textPlayers[slot]->text = names[slot];
    players.textPoints[slot]->text = points[slot];
  }
  players.imageWaiting->SetActive(false);
  players.imagePlayerOX[0]->GetObject().SetActive(true);
  players.imagePlayerOX[0]->GetObject().Find("Text")->GetComponent<engine::UiText>()->text = "1";
  play_layout::PlayHud hud = play_layout::BuildPlayHud(canvas);
  hud.textRound->text = "3/8";
}

void Preview(engine::World& world, const char* name, QuizPreviewMoment moment) {
  world.RegisterScene(name, [moment](engine::World& w) {
    ui::Paper(w);
    // Written before the panel is built and before QuizPreview runs, as the answers are shared
    // state and not passed to either.
    TurnState::answers = {"ねこ", "ふわふわのいぬ", "かいじゅう", "おおきなハンバーガー"};
    engine::Object& canvas = engine::UiCanvas::Ensure(w).GetObject();
    QuizPanelParts parts = BuildQuizPanel(canvas, ScenePlay::chatListJp);
    PlayPieces(canvas);
    parts.panel->SetActive(true);
    w.CreateObject("QuizPreview").AddComponent<QuizPreview>(parts, moment);
  });
}

}  // namespace

void RegisterQuizPreviews(engine::World& world) {
  Preview(world, "ScenePreviewQuiz", QuizPreviewMoment::Guessing);
  Preview(world, "ScenePreviewQuizResult", QuizPreviewMoment::Result);
  Preview(world, "ScenePreviewQuizTimeUp", QuizPreviewMoment::TimeUp);
  Preview(world, "ScenePreviewQuizReport", QuizPreviewMoment::Report);
}

}  // namespace quibbo
