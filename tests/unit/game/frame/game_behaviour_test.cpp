// The state-machine base: state methods, the step counter and the per-frame call.
#include "game/frame/game_behaviour.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/world.h"

namespace quibbo {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Counts its frames in `step`, moves from StateA to StateB at step 3 and back
// to StateB (the same method) at step 2 of StateB.
class Machine : public GameBehaviour {
 public:
  std::vector<std::string> trace;

  void StateA() {
    trace.push_back("A" + std::to_string(step));
    if (++step == 3) stateMethod = State(&Machine::StateB);
  }
  void StateB() {
    trace.push_back("B" + std::to_string(step));
    if (++step == 2) stateMethod = State(&Machine::StateB);
  }

 protected:
  void Start() override { stateMethod = State(&Machine::StateA); }
  void GameUpdate() override { stateMethod(); }
};

TEST(GameBehaviour, StartsInStateNoneWithStepZero) {
  engine::World world;
  auto& m = world.CreateObject("m").AddComponent<Machine>();
  EXPECT_TRUE(m.stateMethod == m.State(&GameBehaviour::StateNone));
  EXPECT_FALSE(m.stateMethod == m.State(&Machine::StateA));
  EXPECT_EQ(m.step, 0);
}

TEST(GameBehaviour, AssigningAStateRestartsStepEvenForTheSameState) {
  engine::World world;
  auto& m = world.CreateObject("m").AddComponent<Machine>();
  for (int i = 0; i < 7; ++i) world.Tick(kFrame);
  EXPECT_EQ(m.trace, (std::vector<std::string>{"A0", "A1", "A2", "B0", "B1", "B0", "B1"}));
  EXPECT_TRUE(m.stateMethod == m.State(&Machine::StateB));
}

TEST(GameBehaviour, StepResetsWhenTheSameStateIsAssignedFromOutside) {
  engine::World world;
  auto& m = world.CreateObject("m").AddComponent<Machine>();
  m.stateMethod = m.State(&Machine::StateA);
  m.step = 2;
  m.stateMethod = m.State(&Machine::StateA);
  EXPECT_EQ(m.step, 0);
}

TEST(GameBehaviour, NoGameUpdateWhileDisabled) {
  engine::World world;
  auto& m = world.CreateObject("m").AddComponent<Machine>();
  world.Tick(kFrame);
  m.SetEnabled(false);
  world.Tick(kFrame);
  EXPECT_EQ(m.trace, (std::vector<std::string>{"A0"}));
}

}  // namespace
}  // namespace quibbo
