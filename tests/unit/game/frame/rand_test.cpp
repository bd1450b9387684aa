/*
 * Pins the game's 32-bit random generator bit for bit, from a single step to long mixed sequences.
 * A draw first steps the state (times 573, plus 1893, wrapped to 32 bits) and then reads its value
 * from the new state, so the table cases start one step earlier, through the inverse in Before.
 * Nearly all results are compared exactly, floats included, since a changed shift, rounding or
 * number of steps would put devices with the same seed out of step. The static forms share one
 * instance, which its test seeds first.
 */
#include "game/frame/rand.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace quibbo {
namespace {

constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();

// 573 * 4197524757 = 1 (mod 2^32), so this undoes one step: the generator it
// returns lands on `next` with its next draw. Lets a case name the state a draw sees.
Rand Before(std::uint32_t next) { return Rand(static_cast<std::int32_t>((next - 1893u) * 4197524757u)); }

TEST(Rand, StepWrapsAs32Bit) {
  struct Case {
    std::int32_t from;
    std::int32_t to;
  };
  // calc() returns the new state itself, so the result and the seed must agree, also where the
  // product leaves the 32-bit range.
  const Case cases[] = {
      {0, 1893},                       // 0*573 + 1893
      {1, 2466},                       // 573 + 1893
      {-1, 1320},                      // -573 + 1893
      {Rand::seedDefault, 846697590},  // 91424613*573 + 1893 = 52386305142, less 12 * 2^32
      {kIntMax, -2147482328},          // (2^31-1)*573 + 1893 wraps to 2^31 + 1320 - 2^32
  };
  for (const auto& c : cases) {
    Rand rand(c.from);
    EXPECT_EQ(rand.calc(), c.to) << "from " << c.from;
    EXPECT_EQ(rand.seed, c.to) << "from " << c.from;
  }
  EXPECT_EQ(Rand().seed, Rand::seedDefault);
}

TEST(Rand, SetSeedRollsWithoutOutput) {
  Rand rolled;
  rolled.SetSeed(12345, 0);
  EXPECT_EQ(rolled.seed, 12345);
  // Rolling n times must equal n calls of calc(). The roll is a byte, so 255 is the largest there
  // is.
  for (int roll : {1, 2, 5, 9, 30, 255}) {
    Rand stepped(-77);
    for (int n = 0; n < roll; ++n) stepped.calc();
    rolled.SetSeed(-77, static_cast<std::uint8_t>(roll));
    EXPECT_EQ(rolled.seed, stepped.seed) << "roll " << roll;
  }
  // A fixed number besides the comparison, so that an error shared by SetSeed and calc() shows
  // too.
  rolled.SetSeed(0, 30);
  EXPECT_EQ(rolled.seed, 1432260506);
}

enum class Op { I, IRange, FU, FS, F, Bool, Sign };

struct DrawCase {
  std::uint32_t state;  // the state the draw sees after its one step
  Op op;
  // The limits of a range, or in a the threshold of Bool; other draws ignore them. A double holds
  // every int32 and every float exactly, so the casts in Draw lose nothing.
  double a;
  double b;
  double expected;
  const char* why;
};

double Draw(Rand& rand, const DrawCase& c) {
  switch (c.op) {
    case Op::I: return rand.i();
    case Op::IRange: return rand.i(static_cast<std::int32_t>(c.a), static_cast<std::int32_t>(c.b));
    case Op::FU: return rand.fu();
    case Op::FS: return rand.fs();
    case Op::F: return rand.f(static_cast<float>(c.a), static_cast<float>(c.b));
    case Op::Bool: return rand.boolean(static_cast<float>(c.a)) ? 1 : 0;
    case Op::Sign: return rand.sign();
  }
  // NAN equals nothing, so an Op without a case fails its comparison.
  return NAN;
}

TEST(Rand, DrawsMapTheStateExactly) {
  // Plain draws use the top 16 bits, ranges the top 24 with a remainder by b - a. So b stays out
  // of reach in an ordinary integer range, while f() can return its maximum: 65535 * k is 1 -
  // 2^-32, which rounds to 1 in single precision.
  const DrawCase cases[] = {
      {1893, Op::I, 0, 0, 0, "1893 >> 16 = 0"},
      {1893, Op::IRange, 0, 10, 7, "1893 >> 8 = 7, 7 rem 10"},
      {1893, Op::IRange, 5, 5, 12, "r = 0: 5 + 7, no division"},
      {1893, Op::IRange, 1, 0, 1, "r = -1: 7 rem -1 = 0"},
      {1893, Op::IRange, 0, -3, 1, "r = -3: 7 - (-2)(-3) = 1, never negative"},
      {1893, Op::IRange, 0, kIntMin, 7, "r = INT_MIN: 7 rem INT_MIN = 7"},
      {1893, Op::IRange, kIntMin, kIntMax, kIntMin, "r wraps to -1"},
      {1893, Op::IRange, kIntMax, kIntMax, -2147483642.0, "r = 0: INT_MAX + 7 wraps"},
      {1893, Op::FU, 0, 0, 0.0, "0 * k"},
      {1893, Op::FS, 0, 0, -1.0, "0 * 2 - 1"},
      {1893, Op::Sign, 0, 0, -1.0, "bit 17 clear"},
      {1893, Op::Bool, 0.0, 0, 1, "u = 0 <= 0"},
      {0xFFFF0000u, Op::I, 0, 0, 65535, "top 16 bits"},
      {0xFFFF0000u, Op::FU, 0, 0, 1.0, "65535 * k rounds to 1"},
      {0xFFFF0000u, Op::FS, 0, 0, 1.0, "1 * 2 - 1"},
      {0xFFFF0000u, Op::F, 2, 4, 4.0, "(4 - 2) * 1 + 2"},
      {0xFFFF0000u, Op::F, -3.5, 7.25, 7.25, "u = 1 reaches max"},
      {0xFFFF0000u, Op::Bool, 1.0, 0, 1, "1 <= 1"},
      {0xFFFF0000u, Op::Bool, 0.0, 0, 0, "1 > 0"},
      {0xFFFF0000u, Op::Sign, 0, 0, 1.0, "65535 & 2 = 2"},
      {0xFFFF0000u, Op::IRange, 0, 10, 0, "0xFFFF00 = 16776960, rem 10 = 0"},
      {0x00010000u, Op::FU, 0, 0, 1.52590219e-05f, "1 * k, k = 65537 * 2^-32"},
      {0x00010000u, Op::FS, 0, 0, -0.999969482f, "2k - 1 in single precision"},
      {0x00010000u, Op::Sign, 0, 0, -1.0, "1 & 2 = 0"},
      {0x00020000u, Op::Sign, 0, 0, 1.0, "2 & 2 = 2"},
      {0x00020000u, Op::FU, 0, 0, 3.05180438e-05f, "2 * k"},
      {0x80000000u, Op::I, 0, 0, 32768, "logical shift: no sign extension"},
      {0x80000000u, Op::IRange, -100, 100, -92, "d = 0x800000 = 8388608, rem 200 = 8"},
      {0x80000000u, Op::FU, 0, 0, 0.500007629f, "32768 * k"},
      {0x80000000u, Op::FS, 0, 0, 1.52587891e-05f, "never exactly 0"},
      {0x80000000u, Op::Bool, 0.5, 0, 0, "0.500007629 > 0.5"},
  };
  for (const auto& c : cases) {
    Rand rand = Before(c.state);
    EXPECT_EQ(Draw(rand, c), c.expected) << "state 0x" << std::hex << c.state << std::dec << ": " << c.why;
    // Even a draw with an empty range costs its one step, so the limits passed in never shift the
    // draws that follow.
    EXPECT_EQ(static_cast<std::uint32_t>(rand.seed), c.state) << c.why << ": exactly one step";
  }
}

TEST(Rand, VectorsTakeOneStepPerComponentAndHaveUnitLength) {
  Rand two(5);
  Rand three(5);
  Rand stepped(5);
  engine::Vec2 v2 = two.uv2();
  engine::Vec3 v3 = three.uv3();
  stepped.calc();
  stepped.calc();
  EXPECT_EQ(two.seed, stepped.seed);
  // Two steps so far for uv2, this one makes the three of uv3. The count is fixed: no component is
  // drawn again to reach unit length.
  stepped.calc();
  EXPECT_EQ(three.seed, stepped.seed);
  EXPECT_NEAR(std::sqrt(v2.x * v2.x + v2.y * v2.y), 1.0f, 1e-6f);
  EXPECT_NEAR(std::sqrt(v3.x * v3.x + v3.y * v3.y + v3.z * v3.z), 1.0f, 1e-6f);
}

// Values from an independent float32 model of the generator. They pin the
// whole chain (state, shifts, single-precision scaling, normalisation) to what
// other devices compute.
TEST(Rand, SequenceFromSeedMatchesOtherDevices) {
  // The order of the calls is part of the expected values, as each draw goes on from the state the
  // one before left. Adding or moving a call changes all that follow.
  Rand rand;
  rand.SetSeed(123456789, 30);
  EXPECT_EQ(rand.i(), 63796);
  EXPECT_EQ(rand.i(0, 10), 5);
  EXPECT_EQ(rand.fu(), 0.925993741f);
  EXPECT_EQ(rand.fs(), 0.181963801f);
  EXPECT_EQ(rand.sign(), -1.0f);
  EXPECT_EQ(rand.uv2(), (engine::Vec2{0.718136489f, 0.695902348f}));
  EXPECT_EQ(rand.uv3(), (engine::Vec3{0.654890299f, 0.354196906f, -0.667580128f}));
  EXPECT_EQ(rand.i(-50, 50), 47);
  EXPECT_EQ(rand.i(5, 5), 4772985);
  EXPECT_EQ(rand.i(1, 0), 1);
  EXPECT_EQ(rand.f(-3.5f, 7.25f), 6.37930489f);
  EXPECT_FALSE(rand.boolean(0.5f));

  // The same from the default seed, with no SetSeed at all.
  Rand fresh;
  EXPECT_EQ(fresh.i(), 12919);
  EXPECT_EQ(fresh.i(), 62887);
  EXPECT_EQ(fresh.uv2(), (engine::Vec2{0.961024702f, -0.276462615f}));
  EXPECT_EQ(fresh.uv3(), (engine::Vec3{-0.565971434f, -0.563937366f, 0.601374149f}));
  EXPECT_EQ(fresh.f(-3.5f, 7.25f), 3.32334232f);
  EXPECT_EQ(fresh.i(-50, 50), 34);
}

TEST(Rand, StaticFormsDrawFromTheSharedInstance) {
  // Other code may have drawn from the shared instance before, so it is seeded here. State 0 steps
  // to 1893, and 1893 >> 8 = 7.
  Rand::global.SetSeed(0, 0);
  EXPECT_EQ(Rand::I(0, 10), 7);
  EXPECT_EQ(Rand::global.seed, 1893);
  Rand::global.SetSeed(123456789, 30);
  Rand local;
  local.SetSeed(123456789, 30);
  EXPECT_EQ(Rand::I(), local.i());
  EXPECT_EQ(Rand::I(0, 10), local.i(0, 10));
  EXPECT_EQ(Rand::FU(), local.fu());
  EXPECT_EQ(Rand::FS(), local.fs());
  EXPECT_EQ(Rand::Sign(), local.sign());
  EXPECT_EQ(Rand::UV2(), local.uv2());
  EXPECT_EQ(Rand::UV3(), local.uv3());
  EXPECT_EQ(Rand::F(-1.0f, 3.0f), local.f(-1.0f, 3.0f));
  EXPECT_EQ(Rand::Bool(0.25f), local.boolean(0.25f));
  // Equal seeds at the end show that each static form took as many steps as its member form.
  EXPECT_EQ(Rand::global.seed, local.seed);
}

}  // namespace
}  // namespace quibbo
