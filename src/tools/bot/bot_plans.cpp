/*
 * Builds the action lists a bot plays: a guess, a redrawn recording, a made-up picture, or the
 * steps at the result. Each function returns a JSON array whose order is the order of play and
 * touches nothing but the generator passed in. The same generator state and arguments give the
 * same plan, so adding or moving a random draw changes what every later one yields for a seed.
 * Drawings become strokes first, then pen choices, drags and waits.
 */
#include "tools/bot/bot_plans.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "game/canvas/pen_palette.h"

namespace quibbo::bot {

using nlohmann::json;

namespace {

// A person looks at the first lines a while before answering; nobody answers in the last seconds' panic.
constexpr double kFirstLook = 2.0;
// Counted from the first line seen, not from when the plan is made.
constexpr double kLongestLook = 9.0;
// Shared by GuessDue and GuessPlan: a guess made due by the clock alone has no waiting time left
// and is tapped at once.
constexpr float kLastSeconds = 3.0f;
// Moves shorter than this are not worth a drag of their own timing.
constexpr double kShortestDrag = 0.15;
constexpr double kShortestWait = 0.05;
// Drags carry at most this many points: the drag moves one point a frame anyway.
constexpr std::size_t kMostPoints = 48;

// Points are fractions of the canvas, so any outside 0..1 are pulled to its edge.
json Drag(const std::vector<std::array<float, 2>>& points, double seconds) {
  json path = json::array();
  for (const auto& p : points) path.push_back({std::clamp(p[0], 0.0f, 1.0f), std::clamp(p[1], 0.0f, 1.0f)});
  return {{"drag", path}, {"seconds", std::max(seconds, kShortestDrag)}};
}

// Every n-th point and the last, so a long line keeps its shape in few moves.
std::vector<std::array<float, 2>> Thin(const std::vector<std::array<float, 2>>& points) {
  if (points.size() <= kMostPoints) return points;
  std::vector<std::array<float, 2>> kept;
  // Rounded up: 100 points give a step of 3, which keeps points 0, 3, up to 99, 34 in all.
  std::size_t step = (points.size() + kMostPoints - 1) / kMostPoints;
  for (std::size_t i = 0; i < points.size(); i += step) kept.push_back(points[i]);
  if (kept.back() != points.back()) kept.push_back(points.back());
  return kept;
}

// One stroke of a recorded line: its colour, pen and points, or a button line.
struct Stroke {
  CodeX code = CodeX::Init;  // Init: a drawn line; Undo, Clear: the button
  int color = 0;
  int pen = 0;
  float start = 0, end = 0;
  std::vector<std::array<float, 2>> points;
};

// Turns recorded lines into strokes in their order, up to the terminating line. A drawn line takes
// colour and pen from its first entry, which is not itself a point, and ends at the time of its
// last point.
std::vector<Stroke> Strokes(const Drawing& drawing) {
  std::vector<Stroke> strokes;
  for (const DrawLine& line : drawing) {
    if (line.empty()) continue;
    Stroke s;
    s.code = line.front().Code();
    s.start = s.end = line.front().Sec();
    if (s.code == CodeX::Terminate) break;
    if (s.code == CodeX::Init) {
      s.color = line.front().ColorID();
      s.pen = line.front().PenID();
      for (const DrawPointData& w : line) {
        if (w.Code() != CodeX::None) continue;
        s.points.push_back({w.X(), w.Y()});
        s.end = w.Sec();
      }
      // A pen outside the range must not get through: ChoosePen steps round the valid pens until
      // it meets the stroke's and would never stop.
      if (s.points.empty() || s.color < 0 || s.color >= kPaletteSize || s.pen < 0 || s.pen >= kPenCount) continue;
    } else if (s.code != CodeX::Undo && s.code != CodeX::Clear) {
      continue;
    }
    strokes.push_back(std::move(s));
  }
  return strokes;
}

// Taps that turn the panel's colour and pen (the pen button steps through the pens) into the stroke's.
void ChoosePen(json& plan, const Stroke& s, int& color, int& pen) {
  // color and pen mirror the panel's state between strokes, so a stroke like the one before it
  // costs no taps.
  if (s.color != color) plan.push_back({{"color", s.color}});
  color = s.color;
  for (; pen != s.pen; pen = (pen + 1) % kPenCount) plan.push_back({{"pen", true}});
}

using Shape = std::vector<std::vector<std::array<float, 2>>>;

// Gives one point more than asked for, the last on top of the first, so the ring closes.
std::vector<std::array<float, 2>> Circle(float cx, float cy, float r, int points) {
  std::vector<std::array<float, 2>> ring;
  for (int i = 0; i <= points; ++i) {
    float a = static_cast<float>(i) * 6.2831853f / static_cast<float>(points);
    ring.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return ring;
}

// Every picture has at least five strokes: a finish with fewer is refused.
Shape Face() {
  return {Circle(0.5f, 0.5f, 0.35f, 24),
          Circle(0.38f, 0.6f, 0.04f, 8),
          Circle(0.62f, 0.6f, 0.04f, 8),
          {{0.5f, 0.52f}, {0.48f, 0.45f}, {0.52f, 0.45f}},
          {{0.35f, 0.38f}, {0.42f, 0.31f}, {0.5f, 0.29f}, {0.58f, 0.31f}, {0.65f, 0.38f}}};
}

// y grows upwards in these pictures: the walls stand on 0.15 and the roof peaks at 0.85.
Shape House() {
  return {{{0.25f, 0.15f}, {0.25f, 0.55f}, {0.75f, 0.55f}, {0.75f, 0.15f}, {0.25f, 0.15f}},
          {{0.2f, 0.55f}, {0.5f, 0.85f}, {0.8f, 0.55f}},
          {{0.45f, 0.15f}, {0.45f, 0.35f}, {0.55f, 0.35f}, {0.55f, 0.15f}},
          {{0.3f, 0.4f}, {0.4f, 0.4f}, {0.4f, 0.48f}, {0.3f, 0.48f}, {0.3f, 0.4f}},
          {{0.65f, 0.68f}, {0.65f, 0.8f}, {0.7f, 0.8f}, {0.7f, 0.63f}}};
}

Shape Sun() {
  Shape sun = {Circle(0.5f, 0.5f, 0.18f, 20)};
  for (int i = 0; i < 8; ++i) {
    // Eight rays, an eighth of a turn apart, from just outside the disc.
    float a = static_cast<float>(i) * 0.7853982f;
    sun.push_back({{0.5f + 0.25f * std::cos(a), 0.5f + 0.25f * std::sin(a)},
                   {0.5f + 0.38f * std::cos(a), 0.5f + 0.38f * std::sin(a)}});
  }
  return sun;
}

Shape Flower() {
  Shape flower = {{{0.5f, 0.1f}, {0.5f, 0.5f}}, Circle(0.5f, 0.62f, 0.07f, 12)};
  for (int i = 0; i < 5; ++i) {
    // Five petals, a fifth of a turn apart, around the flower's centre.
    float a = static_cast<float>(i) * 1.2566371f;
    flower.push_back(Circle(0.5f + 0.16f * std::cos(a), 0.62f + 0.16f * std::sin(a), 0.08f, 12));
  }
  return flower;
}

}  // namespace

double Uniform(std::mt19937& rng, double low, double high) {
  return std::uniform_real_distribution<double>(low, high)(rng);
}

bool GuessDue(double sinceFirstLine, float timeLeft) { return sinceFirstLine >= 0 || timeLeft <= kLastSeconds; }

json GuessPlan(std::mt19937& rng, double accuracy, double chatChance, float timeLeft, double sinceFirstLine) {
  // Not below zero, as std::clamp needs its lower bound to be no greater than its upper one.
  double latest = std::max(0.0, static_cast<double>(timeLeft - kLastSeconds));
  double look = Uniform(rng, kFirstLook, kLongestLook) - std::max(0.0, sinceFirstLine);
  look = std::clamp(look, 0.0, latest);
  bool right = Uniform(rng, 0, 1) < accuracy;
  json plan = json::array({{{"wait", look}}, {{"answer", right ? "correct" : "wrong"}, {"timeout", 5}}});
  if (Uniform(rng, 0, 1) < chatChance) {
    plan.push_back({{"wait", Uniform(rng, 0.5, 2.0)}});
    plan.push_back({{"chat", std::uniform_int_distribution<int>(0, 9)(rng)}, {"timeout", 3}});
  }
  return plan;
}

json ReplayPlan(const Drawing& drawing, float seconds) {
  std::vector<Stroke> strokes = Strokes(drawing);
  bool drawn = std::any_of(strokes.begin(), strokes.end(), [](const Stroke& s) { return s.code == CodeX::Init; });
  // Also guards front() and back() below against an empty list; undo and clear alone are no
  // drawing.
  if (!drawn) return json::array();
  float recorded = strokes.back().end - strokes.front().start;
  // A 40 s recording with 20 s to spend gets 0.5, so a 3 s pause lasts 1.5 s; a shorter recording
  // keeps its own pace.
  double scale = recorded > seconds && recorded > 0 ? seconds / recorded : 1.0;
  json plan = json::array();
  // Tracking starts at colour 0 and pen 0, so a first stroke with both gets no taps.
  int color = 0, pen = 0;
  float last = strokes.front().start;
  for (const Stroke& s : strokes) {
    double gap = (s.start - last) * scale;
    if (gap >= kShortestWait) plan.push_back({{"wait", gap}});
    last = s.end;
    if (s.code == CodeX::Undo) {
      plan.push_back({{"undo", true}});
    } else if (s.code == CodeX::Clear) {
      plan.push_back({{"clear", true}});
    } else {
      ChoosePen(plan, s, color, pen);
      plan.push_back(Drag(Thin(s.points), (s.end - s.start) * scale));
    }
  }
  return plan;
}

json ScribblePlan(std::mt19937& rng, float seconds) {
  static const std::vector<Shape (*)()> shapes = {Face, House, Sun, Flower};
  Shape shape = shapes[std::uniform_int_distribution<std::size_t>(0, shapes.size() - 1)(rng)]();
  // Colours that stand out on the paper: white, the paler tints, yellow and cyan barely show.
  static constexpr int kReadable[] = {0, 1, 2, 4, 5, 7, 8, 9};
  int color = kReadable[std::uniform_int_distribution<std::size_t>(0, std::size(kReadable) - 1)(rng)];
  json plan = json::array({{{"color", color}}});
  // Strokes share 70% of the time and the pauses after them 30%: a five-stroke face in 20 s has
  // drags of 2.8 s and waits of 1.2 s.
  double each = std::max(kShortestDrag, 0.7 * seconds / static_cast<double>(shape.size()));
  for (const auto& stroke : shape) {
    plan.push_back(Drag(stroke, each));
    plan.push_back({{"wait", 0.3 * seconds / static_cast<double>(shape.size())}});
  }
  return plan;
}

json ResultPlan(std::mt19937& rng, double chatChance, bool retry) {
  json plan = json::array({{{"wait", Uniform(rng, 2.0, 6.0)}}});
  if (Uniform(rng, 0, 1) < chatChance) {
    plan.push_back({{"chat", std::uniform_int_distribution<int>(0, 3)(rng)}, {"timeout", 3}});
    plan.push_back({{"wait", Uniform(rng, 1.0, 2.0)}});
  }
  // Comes last, since either button leaves the result and a chat phrase after it would be too
  // late.
  plan.push_back({{"result", retry ? "retry" : "quit"}, {"timeout", 20}});
  return plan;
}

}  // namespace quibbo::bot
