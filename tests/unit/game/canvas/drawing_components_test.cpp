// The drawing pieces as components in a real World fed by a real Input on a
// letterboxed screen: touch areas through the main camera, the canvas view
// drawing with a finger, the laser band following the camera.
#include <gtest/gtest.h>

#include <functional>

#include "engine/input/input.h"
#include "engine/ui/ui_canvas.h"
#include "game/canvas/camera_util.h"
#include "game/canvas/drawing_canvas_view.h"
#include "game/canvas/laser_renderer.h"
#include "game/canvas/ui_touch.h"

namespace quibbo {
namespace {

using engine::Input;
using engine::Vec2;

class SceneFixture {
 public:
  SceneFixture(int width, int height) {
    world.Screen() = {nullptr, width, height};
    input.SetScreenSize(width, height);
    Input::SetCurrent(&input);
    world.CreateObject("MainCamera").AddComponent<CameraUtil>();
  }
  ~SceneFixture() { Input::SetCurrent(nullptr); }
  void Frame(const std::function<void(Input&)>& fingers = {}) {
    input.BeginFrame();
    if (fingers) fingers(input);
    world.Tick(1.0 / 60);
  }
  Vec2 ScreenOf(Vec2 world) const { return CameraUtil::main->WorldToScreen({world.x, world.y, 0}); }

  engine::World world;
  Input input;
};

TEST(UITouchComponent, AreasFollowTheFingerThroughTheFittedCamera) {
  for (auto [w, h] : {std::pair{1080, 1920}, std::pair{1536, 2048}}) {
    SceneFixture scene(w, h);
    UITouch& touch = UITouch::Create();
    EXPECT_EQ(&UITouch::Create(), &touch) << "one per scene";
    auto area = touch.AddTouchArea({300, -500}, 100, 100, 0);
    scene.Frame();
    Vec2 at = scene.ScreenOf({320, -480});
    scene.Frame([&](Input& in) { in.FingerDown(7, at); });
    EXPECT_EQ(area->state, UITouch::State::Press) << w << " x " << h;
    EXPECT_NEAR(area->touchP.x, 320, 0.05) << w << " x " << h;
    EXPECT_NEAR(area->touchP.y, -480, 0.05) << w << " x " << h;
    scene.Frame([&](Input& in) { in.FingerMove(7, scene.ScreenOf({330, -480})); });
    EXPECT_EQ(area->state, UITouch::State::Touch);
    EXPECT_NEAR(area->touchV.x, 10, 0.05) << "movement in world units on " << w << " x " << h;
    scene.Frame([&](Input& in) { in.FingerUp(7, scene.ScreenOf({330, -480})); });
    EXPECT_EQ(area->state, UITouch::State::Release);
    scene.Frame();
    EXPECT_EQ(area->state, UITouch::State::None);
    // The scene's service goes with its object.
    touch.GetObject().Destroy();
    scene.Frame();
    EXPECT_EQ(UITouch::I, nullptr);
  }
}

TEST(DrawingCanvasView, AFingerDrawsWhereItTouches) {
  SceneFixture scene(1080, 1920);
  engine::Object& o = engine::UiCanvas::Ensure(scene.world).GetObject().CreateChild("Canvas860");
  o.SetLocalPosition({0, 100, 0});
  auto& view = o.AddComponent<DrawingCanvasView>(430, 430);
  view.size = {860, 860};
  view.acceptTouches = true;
  view.popIn = false;
  view.Tool().SetColor({1, 0, 0, 1}, false);
  view.Tool().SetBrushSize(30);
  scene.Frame();
  const SimpleDrawingTool& tool = view.Tool();
  // The tool's screen rectangle is the element's, through the letterbox (1.2 px per unit).
  EXPECT_NEAR(tool.GetScreenRect().bottomLeft.x, 540 - 430 * 1.2f, 0.5);
  EXPECT_NEAR(tool.GetScreenRect().Size().x, 860 * 1.2f, 0.5);

  // A stroke across the middle, from the centre to the right: canvas pixels (215, 215) onwards.
  scene.Frame([&](Input& in) { in.FingerDown(1, scene.ScreenOf({0, 100})); });
  scene.Frame([&](Input& in) { in.FingerMove(1, scene.ScreenOf({200, 100})); });
  scene.Frame([&](Input& in) { in.FingerUp(1, scene.ScreenOf({200, 100})); });
  EXPECT_FALSE(tool.isDrawing());
  EXPECT_EQ(tool.CommandCount(), 1u);
  const engine::Image& buffer = tool.GetCurrentBuffer();
  engine::Color32 centre = buffer.Get(215, 215), along = buffer.Get(260, 215), above = buffer.Get(215, 60);
  EXPECT_GT(centre.r, 200);
  EXPECT_LT(centre.g, 80) << "red under the finger";
  EXPECT_LT(along.g, 80) << "red along the stroke";
  EXPECT_GT(above.g, 200) << "untouched paper away from it";

  // A finger that begins outside the canvas does not draw when it slides in.
  scene.Frame([&](Input& in) { in.FingerDown(2, scene.ScreenOf({0, -600})); });
  scene.Frame([&](Input& in) { in.FingerMove(2, scene.ScreenOf({0, 0})); });
  scene.Frame([&](Input& in) { in.FingerUp(2, scene.ScreenOf({0, 0})); });
  EXPECT_EQ(tool.CommandCount(), 1u);
}

TEST(LaserRendererComponent, BandFacesTheMainCameraAfterUpdates) {
  SceneFixture scene(450, 700);
  engine::Object& o = scene.world.CreateObject("Laser");
  o.SetLocalPosition({0, 200, 0});
  auto& laser = o.AddComponent<LaserRenderer>();
  laser.line = {engine::Vec3{-100, 0, 0}, engine::Vec3{100, 0, 0}};
  laser.radius = 10;
  scene.Frame();
  // Seen from the front, the band spans one radius each side of the line and
  // one beyond each end (a little less across: the camera sees it from 200 units below).
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  for (const engine::Vec3& v : laser.vtx) {
    minX = std::min(minX, v.x);
    maxX = std::max(maxX, v.x);
    minY = std::min(minY, v.y);
    maxY = std::max(maxY, v.y);
  }
  EXPECT_NEAR(minX, -110, 0.5);
  EXPECT_NEAR(maxX, 110, 0.5);
  EXPECT_NEAR(minY, -10, 0.5);
  EXPECT_NEAR(maxY, 10, 0.5);
}

}  // namespace
}  // namespace quibbo
