// Injected input goes through SDL's event queue and the frame loop into the
// input layer, and arrives as a person's would: a finger through its phases at
// the screen position given, long text whole, keys for one frame.
#include "engine/input/input_injector.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/input/input_system.h"
#include "engine/main_loop.h"

namespace engine {
namespace {

class InjectorTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(loop.Open().Ok()); }

  // One frame with `inject` run before the frame's events are polled, as a script does.
  void Frame(const std::function<void()>& inject) {
    struct Hook : FrameHooks {
      std::function<void()> run;
      void BeginFrame() override { run(); }
    } hook;
    hook.run = inject;
    world.Hooks().Add(hook);
    loop.Step();
    world.Hooks().Remove(hook);
  }

  World world;
  MainLoop loop{world, {.headless = true, .width = 450, .height = 700}};
  InputSystem input{world};
  InputInjector injector{world};
};

TEST_F(InjectorTest, AFingerArrivesThroughItsPhasesWhereItWasPut) {
  Frame([&] { EXPECT_TRUE(injector.FingerDown(7, {100, 600})); });
  const Input& in = input.GetInput();
  ASSERT_EQ(in.TouchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).fingerId, 7);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_NEAR(in.GetTouch(0).position.x, 100, 0.01);
  EXPECT_NEAR(in.GetTouch(0).position.y, 600, 0.01);
  Frame([&] { EXPECT_TRUE(injector.FingerMove(7, {130, 560}, {30, -40})); });
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_NEAR(in.GetTouch(0).deltaPosition.x, 30, 0.01);
  EXPECT_NEAR(in.GetTouch(0).deltaPosition.y, -40, 0.01);
  Frame([] {});
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary) << "held still for a frame";
  Frame([&] { EXPECT_TRUE(injector.FingerUp(7, {130, 560})); });
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_FALSE(in.PrimaryButtonHeld()) << "a finger, not the mouse";
  Frame([] {});
  EXPECT_EQ(in.TouchCount(), 0);
}

TEST_F(InjectorTest, LongTextArrivesWholeAndKeysForOneFrame) {
  // 40 characters of three bytes each: several of SDL's text events, cut between characters.
  std::string text;
  for (int i = 0; i < 40; ++i) text += i % 2 ? "こ" : "ね";
  text += "!";
  Frame([&] {
    EXPECT_TRUE(injector.Text(text));
    EXPECT_TRUE(injector.Key(SDLK_RETURN));
  });
  EXPECT_EQ(input.GetInput().TypedText(), text);
  EXPECT_TRUE(input.GetInput().GetKeyDown(SDLK_RETURN));
  Frame([] {});
  EXPECT_EQ(input.GetInput().TypedText(), "");
  EXPECT_FALSE(input.GetInput().GetKeyDown(SDLK_RETURN));
}

}  // namespace
}  // namespace engine
