// The widgets as behaviours in a real World: the notice removes itself, the
// frame-rate guard switches its object off, a confetti burst appears under
// "Canvas" and falls away, a sprite button darkens under a real finger.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui_canvas.h"
#include "game/canvas/camera_util.h"
#include "game/layouts/widget_prefabs.h"
#include "game/widgets/confetti.h"
#include "game/widgets/performance_optimizer.h"
#include "game/widgets/ui_notice.h"
#include "game/widgets/ui_sprite_button.h"

namespace quibbo {
namespace {

// Counts direct children only, by exact name.
int CountNamed(const engine::Object& parent, const std::string& name) {
  int n = 0;
  for (std::size_t i = 0; i < parent.ChildCount(); ++i) n += parent.Child(i).Name() == name ? 1 : 0;
  return n;
}

TEST(UINoticeBehaviour, DriftsAndRemovesItsObjectWhenOver) {
  engine::World world;
  engine::Object& o = world.CreateObject("Notice");
  o.SetLocalPosition({100, 50, 0});
  // Set before the first tick, so the notice's whole run uses it.
  o.AddComponent<UINotice>().totalSec = 0.5f;
  world.Tick(1.0 / 60);
  // The start is 100 + 20 = 120, and one step is 40 / 0.5 / 60, about 1.33, so x is still near
  // 118.67 after a move.
  EXPECT_GT(o.LocalPosition().x, 118) << "starts 20 to the right";
  EXPECT_LT(o.LocalScale().y, 0.2f) << "opens from a thin line";
  // The handle turns false when the object is gone; the reference o must not be used after that.
  engine::Weak<engine::Object> handle(o);
  int frames = 1;
  while (handle && frames < 200) {
    world.Tick(1.0 / 60);
    ++frames;
  }
  EXPECT_FALSE(handle) << "removed";
  // 0.5 s at 60 ticks a second is 30, and the count began at 1 for the tick above; one frame
  // either way allows for float rounding.
  EXPECT_NEAR(frames, 30, 1) << "after half a second";
}

TEST(PerformanceOptimizerBehaviour, SwitchesItsObjectOffAtTenFps) {
  engine::World world;
  engine::Object& o = world.CreateObject("Decoration");
  o.AddComponent<PerformanceOptimizer>();
  for (int frame = 1; frame <= 21; ++frame) world.Tick(0.1);
  EXPECT_TRUE(o.ActiveSelf()) << "still on after 21 frames";
  world.Tick(0.1);
  EXPECT_FALSE(o.ActiveSelf()) << "off in the 22nd";
  // Fast frames afterwards must not bring the object back.
  for (int frame = 0; frame < 100; ++frame) world.Tick(1.0 / 60);
  EXPECT_FALSE(o.ActiveSelf()) << "and stays off";
}

TEST(ConfettiBehaviour, BurstAppearsUnderCanvasAndFallsAway) {
  engine::World world;
  RegisterWidgetPrefabs(world);
  Confetti::Create({0, 0}, 24);
  engine::Object& canvas = engine::UiCanvas::Ensure(world).GetObject();
  EXPECT_EQ(CountNamed(canvas, "ImageConfetti"), 24);
  world.Tick(1.0 / 60);
  // Lower than any piece, so the first one looked at replaces it.
  float highest = -1e9f;
  for (int frame = 0; frame < 20; ++frame) {
    world.Tick(1.0 / 60);
    for (std::size_t i = 0; i < canvas.ChildCount(); ++i)
      highest = std::max(highest, canvas.Child(i).LocalPosition().y);
  }
  EXPECT_GT(highest, -200) << "thrown up from where the layout placed them";
  int frames = 0;
  // Relies on the canvas holding nothing but the burst. The pieces fly at random, so the limit
  // only stops an endless loop.
  while (canvas.ChildCount() > 0 && frames < 5000) {
    world.Tick(1.0 / 60);
    ++frames;
  }
  EXPECT_EQ(canvas.ChildCount(), 0u) << "every piece removed once below the bottom edge";
}

TEST(UISpriteButtonBehaviour, DarkensUnderARealFingerAndLetsGoOfItsArea) {
  engine::World world;
  world.Screen() = {nullptr, 450, 700};
  engine::Input input;
  // Must match the world's screen, as the finger position computed below is in its pixels.
  input.SetScreenSize(450, 700);
  engine::Input::SetCurrent(&input);
  world.CreateObject("MainCamera").AddComponent<CameraUtil>();
  engine::Object& o = world.CreateObject("Help");
  o.SetLocalPosition({200, 300, 0});
  auto& sprite = o.AddComponent<engine::SpriteRenderer>();
  // Size and colour come before the button is added, because it measures its area and takes its
  // resting colour at that moment: (80 + 16) / 2 = 48.
  sprite.size = {80, 80};
  sprite.color = {0.5f, 1, 1, 1};
  auto& button = o.AddComponent<UISpriteButton>();
  ASSERT_NE(button.area(), nullptr);
  EXPECT_FLOAT_EQ(button.area()->w05, 48) << "sprite bounds + 16, halved";

  // Input has to open its frame before fingers change, and the tick then reads them.
  auto frame = [&](auto fingers) {
    input.BeginFrame();
    fingers();
    world.Tick(1.0 / 60);
  };
  // Ten units off the centre on both axes, well inside the half width of 48.
  engine::Vec2 at = CameraUtil::main->WorldToScreen({210, 290, 0});
  frame([&] { input.FingerDown(1, at); });
  frame([] {});  // the button reads the area after the touch service filled it
  // Only red can show the change, since 1 to the fourth power stays 1.
  EXPECT_FLOAT_EQ(sprite.color.r, 0.0625f) << "0.5 to the fourth power";
  frame([&] { input.FingerUp(1, at); });
  frame([] {});
  EXPECT_FLOAT_EQ(sprite.color.r, 0.5f);

  // Compared as a difference, so other areas in the shared list do not matter.
  std::size_t areas = UITouch::I->areaList().size();
  o.Destroy();
  world.Tick(1.0 / 60);
  EXPECT_EQ(UITouch::I->areaList().size(), areas - 1);
  // The local input is about to die, so the global pointer to it is cleared.
  engine::Input::SetCurrent(nullptr);
}

}  // namespace
}  // namespace quibbo
