/*
 * Moves confetti pieces over the canvas by a hand-written step per frame. Start draws a piece's
 * throw, spin, colour and size from the dice; Update then advances it with Step, shows it with
 * Place and destroys the object once Step returns false. Step works on the piece's own fields
 * alone, and Start and Place translate between its bottom-based height and the object's local y.
 */
#include "game/widgets/confetti.h"

#include <cmath>
#include <random>

#include "engine/object.h"
#include "engine/render/drawable.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/world.h"
#include "game/canvas/pen_palette.h"
#include "game/frame/rand.h"

namespace quibbo {

namespace {

// Local y of the canvas's bottom edge.
constexpr float kBottom = -engine::kDesignSize.y / 2;

std::mt19937& EngineRandom() {
  static std::mt19937 rng{std::random_device{}()};
  return rng;
}

float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(EngineRandom()); }

}  // namespace

const ConfettiDice& Confetti::DefaultDice() {
  static const ConfettiDice dice{
      [](float lo, float hi) { return Rand::F(lo, hi); },
      [] { return Rand::UV2(); },
      [] {
        // Points outside the circle are redrawn, which keeps the spread even: (0.9, 0.9) has
        // squared length 1.62 and is rejected.
        for (;;) {
          engine::Vec2 v{Uniform(-1, 1), Uniform(-1, 1)};
          if (engine::SqrMagnitude(v) <= 1) return v;
        }
      },
      [] {
        for (;;) {
          engine::Vec3 v{Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1)};
          if (engine::SqrMagnitude(v) <= 1) return v;
        }
      },
      [](int n) { return std::uniform_int_distribution<int>(0, n - 1)(EngineRandom()); },
  };
  return dice;
}

void Confetti::Create(engine::Vec2, int count) {
  engine::World* world = engine::World::Current();
  if (!world) return;
  for (int i = 0; i < count; ++i) engine::UiCanvas::Instantiate(*world, "Prefab/UI/ImageConfetti");
}

void Confetti::Start() {
  engine::Vec3 local = GetObject().LocalPosition();
  Start({local.x, local.y - kBottom, local.z}, GetObject().LocalScale().x, DefaultDice());
  if (auto* image = GetObject().GetComponent<engine::UiImage>()) image->color = color;
  Place();
}

void Confetti::Update() {
  bool alive = Step(DefaultDice());
  Place();
  if (!alive) GetObject().Destroy();
}

// The piece's 3D spin seen from the front: its turn about z, and its height
// shrinking as it tips away, so it flutters.
void Confetti::Place() {
  engine::Object& o = GetObject();
  o.SetLocalPosition({p.x, p.y + kBottom, p.z});
  o.SetLocalRotationZ(r.AngleZ());
  engine::Vec3 up = r.Rotate({0, 1, 0});
  // The floor of 0.15 keeps a piece seen edge-on from vanishing.
  float tip = std::max(0.15f, std::fabs(up.y));
  o.SetLocalScale({scale, scale * tip, scale});
}

void Confetti::Start(engine::Vec3 position, float layoutScaleX, const ConfettiDice& dice) {
  p = position;
  // The disc gives up to 22 either way and the added 11 lifts it, so vertical speed starts between
  // -11 and 33.
  v = dice.InsideUnitCircle() * 22.0f + engine::Vec2{0, 11};
  q = engine::Quat::Euler(dice.InsideUnitSphere() * 10.0f);
  r = q;
  color = colorList[dice.Index(kPaletteSize)];
  scale = layoutScaleX * dice.F(0.5f, 1.5f);
}

bool Confetti::Step(const ConfettiDice& dice) {
  p = p + engine::Vec3{v.x, v.y, 0};
  r = r * q;
  // The position has already moved with the old velocity. Jitter aside, drag and gravity balance
  // at v.y = -0.14 / 0.03, about -4.7 per frame.
  v = v * 0.97f;
  v += dice.UV2() * (900.0f / 3000.0f);
  v.y -= 0.14f;
  return !(p.y < 0);
}

}  // namespace quibbo
