// The bots' plans: a recorded drawing turned into the taps and drags that
// redraw it, the scribbles for themes nobody drew, and the guess's timing
// from the first line the guesser saw.
#include "tools/bot/bot_plans.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "game/canvas/draw_line_data.h"

namespace quibbo::bot {
namespace {

using nlohmann::json;

// Builds a three-point stroke whose middle point falls halfway in time, so it lasts end - start
// seconds: Line(0, 0, 2, 3) has points at 2, 2.5 and 3.
DrawLine Line(int color, int pen, float start, float end) {
  DrawLine line = DrawLineData::Create(color, pen, {0.2f, 0.2f}, start);
  DrawLineData::AddNewPoint(line, {0.5f, 0.6f}, (start + end) / 2);
  DrawLineData::AddLastPoint(line, {0.8f, 0.2f}, end);
  return line;
}

// A line of a single point that holds a code and a time instead of a position, which is how undo,
// clear and terminate stand among the strokes of a drawing.
DrawLine Code(CodeX code, float at) { return {DrawPointData(at, code)}; }

// The verbs of a plan, in order ("drag", "wait", "color", ...).
std::vector<std::string> Verbs(const json& plan) {
  std::vector<std::string> verbs;
  for (const json& action : plan) {
    for (const auto& [key, value] : action.items()) {
      // These two keys are parameters of an action, such as how long a drag takes, so they are
      // left out and a timed drag still gives just "drag".
      if (key != "seconds" && key != "timeout") verbs.push_back(key);
    }
  }
  return verbs;
}

// How long the plan's drags and waits take.
double Seconds(const json& plan) {
  double total = 0;
  for (const json& action : plan) {
    // A drag keeps its time in a separate key and counts as 0 without one, while a wait's own
    // value is its time.
    if (action.contains("drag")) total += action.value("seconds", 0.0);
    if (action.contains("wait")) total += action["wait"].get<double>();
  }
  return total;
}

TEST(BotReplayPlan, RedrawsEachLineWithItsColourPenAndButtons) {
  struct Case {
    const char* name;
    Drawing drawing;
    std::vector<std::string> verbs;
  };
  // A wait is expected only where the recording has a gap. Strokes over 0 to 1 and 1 to 2 touch
  // and need none; an undo at 1.5 between strokes ending at 1 and starting at 2 has a wait on both
  // sides. The pen button goes round: two taps lead from pen 0 to pen 2, and one more leads back
  // to 0.
  const Case cases[] = {
      {"the first colour and the default pen need no tap", {Line(0, 0, 0, 1), Line(0, 0, 1, 2)}, {"drag", "drag"}},
      {"a colour is tapped once, the pen button stepped round to the pen",
       {Line(3, 2, 0, 1), Line(3, 0, 2, 3)},
       {"color", "pen", "pen", "drag", "wait", "pen", "drag"}},
      {"undo and clear lines are their buttons",
       {Line(1, 0, 0, 1), Code(CodeX::Undo, 1.5f), Line(1, 0, 2, 3), Code(CodeX::Clear, 3.5f)},
       {"color", "drag", "wait", "undo", "wait", "drag", "wait", "clear"}},
      {"nothing after the terminate line",
       {Line(0, 0, 0, 1), Code(CodeX::Terminate, 1), Line(2, 0, 2, 3)},
       {"drag"}},
      {"a drawing without a stroke gives no plan", {Code(CodeX::Undo, 0), Code(CodeX::Terminate, 1)}, {}},
  };
  for (const Case& c : cases) {
    // The 30 s allowed is longer than any of these recordings, and only the order of the verbs is
    // compared, not their times.
    EXPECT_EQ(Verbs(ReplayPlan(c.drawing, 30)), c.verbs) << c.name;
  }
}

TEST(BotReplayPlan, SqueezesALongDrawingIntoItsTimeButNeverStretchesAShortOne) {
  Drawing drawing;
  // Ten strokes of 1.5 s with nine gaps of 0.5 s between them: 15 + 4.5 = 19.5 s, the last stroke
  // running from 18 to 19.5.
  for (int i = 0; i < 10; ++i) drawing.push_back(Line(0, 0, 2.0f * i, 2.0f * i + 1.5f));
  EXPECT_NEAR(Seconds(ReplayPlan(drawing, 5)), 5.0, 0.2) << "19.5 s recorded, 5 s to draw";
  EXPECT_NEAR(Seconds(ReplayPlan(drawing, 60)), 19.5, 0.2) << "19.5 s recorded, 60 s to draw";
}

TEST(BotScribblePlan, EveryPictureHasTheFiveStrokesAFinishNeedsInAColourThatShows) {
  // White and the pale tints barely show on the paper: a guesser would see an empty canvas.
  const std::set<int> faint = {3, 6, 10, 11, 12};
  // Fixed seeds make a failure repeatable, and the messages name the seed to run again.
  for (unsigned seed = 0; seed < 40; ++seed) {
    std::mt19937 rng(seed);
    json plan = ScribblePlan(rng, 6);
    std::vector<std::string> verbs = Verbs(plan);
    EXPECT_GE(std::count(verbs.begin(), verbs.end(), "drag"), 5) << "seed " << seed;
    for (const json& action : plan) {
      if (!action.contains("color")) continue;
      EXPECT_EQ(faint.count(action["color"].get<int>()), 0u) << "seed " << seed << ": colour " << action["color"];
    }
  }
}

TEST(BotGuessPlan, AnswersByTheAccuracy) {
  std::mt19937 rng(7);
  for (int i = 0; i < 50; ++i) {
    // The plan is a wait at index 0, then the answer at index 1. Accuracies of 1 and 0 leave
    // nothing to chance, so every draw from the shared generator must agree.
    EXPECT_EQ(GuessPlan(rng, 1.0, 0, 30, 0)[1]["answer"], "correct");
    EXPECT_EQ(GuessPlan(rng, 0.0, 0, 30, 0)[1]["answer"], "wrong");
  }
}

// A guesser looks at the drawing, not at the clock: its plan waits for the first line shown, or
// for the last seconds when none comes.
TEST(BotGuessPlan, IsDueOnceALineShowsOrTheTurnIsNearlyOver) {
  struct Case {
    const char* name;
    // Seconds since the first line was shown; -1 means that none has been, while 0 already counts
    // as shown.
    double sinceFirstLine;
    float timeLeft;
    bool due;
  };
  const Case cases[] = {
      {"an empty canvas at the turn's start", -1, 40, false},
      {"an empty canvas a moment before the last seconds", -1, 3.1f, false},
      {"an empty canvas at the last seconds", -1, 3, true},
      {"an empty canvas past the time", -1, -0.5f, true},
      {"the first line in this frame", 0, 40, true},
      {"a line shown late", 0, 1, true},
  };
  for (const Case& c : cases) EXPECT_EQ(GuessDue(c.sinceFirstLine, c.timeLeft), c.due) << c.name;
}

TEST(BotGuessPlan, LooksAWhileFromTheFirstLineButNeverIntoTheLastSeconds) {
  struct Case {
    const char* name;
    float timeLeft;
    double sinceFirstLine;
    double shortest, longest;  // the wait before the answer
  };
  // The look of 2 to 9 s is counted from the first line, then cut so that 3 s of the turn remain,
  // and never goes below 0. With 1.5 s gone, 0.5 to 7.5 s are left; with 6 s on the clock the most
  // is 6 - 3 = 3.
  const Case cases[] = {
      {"a line just shown: 2 to 9 s", 40, 0, 2, 9},
      {"a line shown under the opening message 1.5 s ago: the look counts from it", 40, 1.5, 0.5, 7.5},
      {"a line shown 10 s ago: at once", 40, 10, 0, 0},
      {"the first line with 6 s left: 3 s at most", 6, 0, 2, 3},
      {"the first line with 2 s left: at once", 2, 0, 0, 0},
      {"no line by the last seconds: at once", 3, -1, 0, 0},
  };
  for (const Case& c : cases) {
    // Both start outside any possible wait, so the first sample replaces them both.
    double shortest = 1e9, longest = -1;
    for (unsigned seed = 0; seed < 60; ++seed) {
      std::mt19937 rng(seed);
      // An answer given at once still has its wait action, with 0 seconds, so index 0 can be read
      // in every case.
      double wait = GuessPlan(rng, 1.0, 0, c.timeLeft, c.sinceFirstLine)[0]["wait"].get<double>();
      shortest = std::min(shortest, wait);
      longest = std::max(longest, wait);
    }
    EXPECT_GE(shortest, c.shortest - 1e-6) << c.name;
    EXPECT_LE(longest, c.longest + 1e-6) << c.name;
    // Only the first two cases, each 7 s wide, must show a spread; the 2 to 3 s range is exactly 1
    // wide and the others are a single value.
    if (c.longest - c.shortest > 1) {
      EXPECT_GT(longest - shortest, 1) << c.name << ": a human-like spread";
    }
  }
}

}  // namespace
}  // namespace quibbo::bot
