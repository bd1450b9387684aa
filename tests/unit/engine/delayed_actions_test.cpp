// Delayed actions belong to their behaviour: they run once when due, and never
// after the behaviour was destroyed, disabled or deactivated.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/world.h"

namespace engine {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Does nothing of its own, so whatever runs in these tests comes from a delay.
class Idle : public Behaviour {};

// Runs frames until `seconds` of game time have passed.
void RunFor(World& world, double seconds) {
  // Counted in game time, so this loop would not end at time scale 0. The 1e-9 in the condition
  // absorbs rounding in the summed frame times, which could otherwise cost an extra frame.
  double end = world.Time().TimePrecise() + seconds;
  while (world.Time().TimePrecise() + 1e-9 < end) world.Tick(kFrame);
}

// One intervention and whether the waiting action may still run after it.
struct StopCase {
  const char* name;
  std::function<void(Object& owner, Idle& behaviour)> stop;  // applied 0.1 s in
  bool runs;
};

class DelayStops : public ::testing::TestWithParam<StopCase> {};

TEST_P(DelayStops, TwoTenthsDelayAgainstInterventionAtOneTenth) {
  const StopCase& c = GetParam();
  World world;
  Object& parent = world.CreateObject("parent");
  Object& owner = parent.CreateChild("owner");
  auto& behaviour = owner.AddComponent<Idle>();
  // The behaviour gets its first frame before the delay is set, so the delay counts from a world
  // already running.
  world.Tick(kFrame);
  int runs = 0;
  // An accepted delay returns a nonzero id; 0 means it was refused.
  ASSERT_NE(behaviour.Delay(0.2f, [&] { ++runs; }), 0u);
  RunFor(world, 0.1);
  c.stop(owner, behaviour);
  // The run goes on to about 0.6 s, well past the due time of 0.2 s, so an action that was only
  // postponed would show up.
  RunFor(world, 0.5);
  EXPECT_EQ(runs, c.runs ? 1 : 0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DelayStops,
    ::testing::Values(StopCase{"nothing happens", [](Object&, Idle&) {}, true},
                      StopCase{"behaviour destroyed", [](Object&, Idle& b) { b.Destroy(); }, false},
                      StopCase{"object destroyed", [](Object& o, Idle&) { o.Destroy(); }, false},
                      StopCase{"parent destroyed", [](Object& o, Idle&) { o.Parent()->Destroy(); }, false},
                      StopCase{"behaviour disabled", [](Object&, Idle& b) { b.SetEnabled(false); }, false},
                      StopCase{"disabled and enabled again",
                               [](Object&, Idle& b) {
                                 // Disabling drops the waiting action for good; enabling again
                                 // before the next frame does not bring it back.
                                 b.SetEnabled(false);
                                 b.SetEnabled(true);
                               },
                               false},
                      StopCase{"parent deactivated", [](Object& o, Idle&) { o.Parent()->SetActive(false); }, false},
                      StopCase{"deactivated and activated again",
                               [](Object& o, Idle&) {
                                 o.SetActive(false);
                                 o.SetActive(true);
                               },
                               false}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in these names, so "object
      // destroyed" becomes "object_destroyed". The results must stay distinct.
      std::string n = info.param.name;
      for (char& ch : n) {
        // The cast matters because isalnum is undefined for negative char values.
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return n;
    });

TEST(Delay, RunsOnceAtTheFirstFrameThatReachesItsTime) {
  World world;
  auto& b = world.CreateObject("o").AddComponent<Idle>();
  world.Tick(kFrame);
  std::vector<double> ranAt;
  b.Delay(0.25f, [&] { ranAt.push_back(world.Time().TimePrecise()); });
  // No frame passes between the Delay call and this reading, so it is the time the delay counts
  // from.
  double scheduled = world.Time().TimePrecise();
  RunFor(world, 1.0);
  ASSERT_EQ(ranAt.size(), 1u);
  EXPECT_GE(ranAt[0], scheduled + 0.25 - 1e-9);
  EXPECT_LT(ranAt[0], scheduled + 0.25 + kFrame);
}

TEST(Delay, DueActionsRunInTimeOrderAndNewOnesWaitAFrame) {
  World world;
  auto& b = world.CreateObject("o").AddComponent<Idle>();
  world.Tick(kFrame);
  std::vector<std::string> order;
  b.Delay(0.02f, [&] { order.push_back("late"); });
  b.Delay(0.01f, [&] {
    order.push_back("early");
    // A zero delay set while due actions run waits for the next frame. Otherwise an action that
    // kept setting itself again could hold up the frame forever.
    b.Delay(0, [&] { order.push_back("chained"); });
  });
  // One long frame makes both actions due together; they run by due time, 0.01 before 0.02, and
  // not in the order they were added.
  world.Tick(0.05);
  EXPECT_EQ(order, (std::vector<std::string>{"early", "late"}));
  world.Tick(kFrame);
  EXPECT_EQ(order.back(), "chained");
}

TEST(Delay, CancelledAndPausedActions) {
  World world;
  auto& b = world.CreateObject("o").AddComponent<Idle>();
  world.Tick(kFrame);
  int cancelledRuns = 0, pausedRuns = 0;
  std::uint64_t id = b.Delay(0.1f, [&] { ++cancelledRuns; });
  b.Delay(0.1f, [&] { ++pausedRuns; });
  b.CancelDelay(id);
  world.Time().SetTimeScale(0);
  // Frames are counted here because RunFor would wait forever while game time stands still.
  for (int i = 0; i < 60; ++i) world.Tick(kFrame);
  EXPECT_EQ(pausedRuns, 0) << "game time stands still at time scale 0";
  world.Time().SetTimeScale(1);
  for (int i = 0; i < 60; ++i) world.Tick(kFrame);
  EXPECT_EQ(cancelledRuns, 0);
  EXPECT_EQ(pausedRuns, 1);
}

TEST(Delay, RefusedForABehaviourThatCannotRun) {
  World world;
  auto& b = world.CreateObject("o").AddComponent<Idle>();
  b.SetEnabled(false);
  int runs = 0;
  // The action is refused outright, not kept until the behaviour is enabled, so nothing runs or
  // stays pending later.
  EXPECT_EQ(b.Delay(0, [&] { ++runs; }), 0u);
  b.SetEnabled(true);
  for (int i = 0; i < 5; ++i) world.Tick(kFrame);
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(world.Delays().Pending(), 0u);
}

}  // namespace
}  // namespace engine
