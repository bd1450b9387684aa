#include "game/canvas/camera_util.h"

#include <gtest/gtest.h>

#include "engine/world.h"

namespace quibbo {
namespace {

TEST(CameraUtil, ViewportFitsTheDesign) {
  struct Case {
    float w, h;
    Viewport expected;
    float scale;
  };
  for (Case k :
       {Case{1080, 1920, {0, 0.0625f, 1, 0.875f}, 1.2f}, Case{1536, 2048, {0.0714286f, 0, 0.857143f, 1}, 1.462857f},
        Case{450, 700, {0, 0, 1, 1}, 0.5f}, Case{1800, 2800, {0, 0, 1, 1}, 2.0f}}) {
    Viewport v = CameraUtil::ComputeViewport(k.w, k.h, 900, 1400);
    EXPECT_NEAR(v.x, k.expected.x, 1e-5) << k.w << "x" << k.h;
    EXPECT_NEAR(v.y, k.expected.y, 1e-5) << k.w << "x" << k.h;
    EXPECT_NEAR(v.width, k.expected.width, 1e-5) << k.w << "x" << k.h;
    EXPECT_NEAR(v.height, k.expected.height, 1e-5) << k.w << "x" << k.h;
    EXPECT_NEAR(CameraUtil::resolutionScale, k.scale, 1e-5) << k.w << "x" << k.h;
  }
}

TEST(CameraUtil, DesignCornersLandOnTheViewportEdgesAndBack) {
  CameraUtil util;
  FittedCamera camera;
  camera.position = {0, 0, -10};
  util.Fit(camera, 1080, 1920);
  EXPECT_EQ(CameraUtil::main, &camera);
  EXPECT_EQ(CameraUtil::I, &util);
  engine::Vec2 topRight = camera.WorldToScreen({450, 700, 0});
  engine::Vec2 bottomLeft = camera.WorldToScreen({-450, -700, 0});
  EXPECT_NEAR(topRight.x, 1080, 1e-3);
  EXPECT_NEAR(topRight.y, 1800, 1e-3);  // the bar above starts at 0.9375 of the height
  EXPECT_NEAR(bottomLeft.x, 0, 1e-3);
  EXPECT_NEAR(bottomLeft.y, 120, 1e-3);
  engine::Vec3 back = camera.ScreenToWorld({1080, 1800});
  EXPECT_NEAR(back.x, 450, 1e-3);
  EXPECT_NEAR(back.y, 700, 1e-3);

  camera.position = {30, -5, -10};  // a shake moves the camera; the rest pose brings it back
  CameraUtil::RestorePose();
  EXPECT_EQ(camera.position, (engine::Vec3{0, 0, -10}));
  CameraUtil::main = nullptr;
  CameraUtil::I = nullptr;
}

// Something that shakes the camera in its Update, as an effect would.
class Shaker : public engine::Behaviour {
 protected:
  void Update() override {
    if (CameraUtil::main) CameraUtil::main->position = {25, -12, -1000};
  }
};

// The rest pose comes back in the same frame, after every update: a frame never ends shaken.
TEST(CameraUtil, EveryFrameEndsWithTheCameraAtRest) {
  engine::World world;
  CameraUtil& util = world.CreateObject("MainCamera").AddComponent<CameraUtil>();
  world.CreateObject("Shaker").AddComponent<Shaker>();
  for (int frame = 0; frame < 3; ++frame) {
    world.Tick(1.0 / 60.0);
    EXPECT_EQ(util.camera.position, (engine::Vec3{0, 0, -1000})) << "frame " << frame;
  }
}

}  // namespace
}  // namespace quibbo
