/*
 * Checks how UITouch hands a frame's touches to rectangular and round areas. Each test registers
 * areas, passes one frame of touches to Update with a camera, and then reads state, position and
 * movement from the handles AddTouchArea returned. Update has to run once per frame even without
 * touches, because that is what takes a released area back to None.
 */
#include "game/canvas/ui_touch.h"

#include <gtest/gtest.h>

namespace quibbo {
namespace {

using engine::Touch;
using engine::TouchPhase;
using engine::Vec2;
using State = UITouch::State;

// A 900 x 1400 screen: one pixel per world unit, world origin at the screen's centre.
FittedCamera DesignCamera() {
  FittedCamera camera;
  camera.position = {0, 0, -10};
  camera.screenWidth = 900;
  camera.screenHeight = 1400;
  camera.pixelsPerUnit = 1;
  return camera;
}

// Adds half the 900 x 1400 screen, so world (0, 0) becomes pixel (450, 700). This fits
// DesignCamera only; with another scale or screen size the pixels must be written out.
Touch At(Vec2 world, TouchPhase phase, Vec2 delta = {}) { return Touch{0, world + Vec2{450, 700}, delta, phase}; }

TEST(UITouch, FirstAreaInPriorityOrderTakesTheTouch) {
  struct Case {
    const char* name;
    int prioA, prioB;
    bool aWins;
  };
  // Both areas cover the origin; A is added first.
  for (Case k : {Case{"smaller prio first", 0, 5, true}, Case{"smaller prio added later", 5, 0, false},
                 Case{"equal prio: later first", 3, 3, false}}) {
    UITouch touch;
    auto a = touch.AddTouchArea({0, 0}, 100, 100, k.prioA);
    auto b = touch.AddTouchArea({20, 0}, 100, 100, k.prioB);
    // The point (5, 5) lies in both areas, A reaching from -50 to 50 in x and B from -30 to 70, so
    // priority alone decides.
    touch.Update({At({5, 5}, TouchPhase::Began)}, DesignCamera());
    EXPECT_EQ(a->Press(), k.aWins) << k.name;
    EXPECT_EQ(b->Press(), !k.aWins) << k.name;
    // The loser must stay at None: one touch goes to one area, not to all those under it.
    EXPECT_EQ((k.aWins ? b : a)->state, State::None) << k.name;
  }
}

TEST(UITouch, ContainmentOfBoxesAndCircles) {
  UITouch touch;
  // A height of 0 makes the area a circle with the width as its diameter.
  auto circle = touch.AddTouchArea({0, 0}, 40, 0, 0);  // radius 20
  auto box = touch.AddTouchArea({200, 0}, 40, 20, 0);
  struct Case {
    Vec2 p;
    bool inCircle, inBox;
  };
  // Edges count as inside: (20, 0) is exactly on the circle and (220, 10) is the box's corner.
  // (14, 14) is about 19.8 from the centre and hits, while (15, 15) is about 21.2 away and misses.
  for (Case k : {Case{{20, 0}, true, false}, Case{{14, 14}, true, false}, Case{{15, 15}, false, false},
                 Case{{220, 10}, false, true}, Case{{220, 10.5f}, false, false}, Case{{219, -9}, false, true}}) {
    EXPECT_EQ(circle->EvaluateTouch(k.p), k.inCircle) << k.p.x << "," << k.p.y;
    EXPECT_EQ(box->EvaluateTouch(k.p), k.inBox) << k.p.x << "," << k.p.y;
  }
}

TEST(UITouch, StrongestStateOfTheFrameWinsAndPositionAndMovementAreWorld) {
  UITouch touch;
  auto area = touch.AddTouchArea({0, 0}, 200, 200, 0);
  FittedCamera camera = DesignCamera();
  camera.pixelsPerUnit = 2;  // positions and movements halve in world units
  camera.position = {100, 0, -10};
  // The moving finger comes first and the new one second. Press outranks Touch, while the position
  // comes from the later hit: (470 - 450) / 2 = 10. The camera's x of 100 does not enter the
  // expected positions.
  touch.Update({Touch{1, {460, 700}, {8, 0}, TouchPhase::Moved}, Touch{2, {470, 700}, {}, TouchPhase::Began}},
               camera);
  EXPECT_EQ(area->state, State::Press) << "one finger down, one moving";
  EXPECT_NEAR(area->touchP.x, 10, 1e-4) << "the last touch that hit";

  touch.Update({Touch{1, {460, 700}, {8, 0}, TouchPhase::Moved}}, camera);
  EXPECT_EQ(area->state, State::Touch);
  EXPECT_TRUE(area->Touch());
  EXPECT_NEAR(area->touchP.x, 5, 1e-4);
  // The movement of 8 pixels is scaled like a position, to 4 units, but is not shifted by the
  // screen centre.
  EXPECT_NEAR(area->touchV.x, 4, 1e-4);
}

TEST(UITouch, ReleaseLastsOneFrameAndTouchesOutsideChangeNothing) {
  UITouch touch;
  auto area = touch.AddTouchArea({0, 0}, 100, 100, 0);
  touch.Update({At({0, 0}, TouchPhase::Ended)}, DesignCamera());
  EXPECT_TRUE(area->Release());
  touch.Update({}, DesignCamera());
  EXPECT_EQ(area->state, State::None);
  // A cancelled touch must release the area just as a finished one does, or a control could stay
  // held.
  touch.Update({At({0, 0}, TouchPhase::Canceled)}, DesignCamera());
  EXPECT_TRUE(area->Release());
  touch.Update({At({300, 300}, TouchPhase::Began)}, DesignCamera());
  EXPECT_EQ(area->state, State::None);
  EXPECT_EQ(area->touchP, (Vec2{}));

  // The handle can still be read after removal, which lets the test see that Update no longer
  // changes it.
  touch.RemoveTouchArea(area);
  touch.Update({At({0, 0}, TouchPhase::Began)}, DesignCamera());
  EXPECT_EQ(area->state, State::None) << "a removed area catches nothing";
}

}  // namespace
}  // namespace quibbo
