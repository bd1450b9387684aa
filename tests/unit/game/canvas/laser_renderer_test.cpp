/*
 * Gives LaserRenderer a beam and a camera position and checks the eight vertices it builds, two
 * for each cap and two for each end. Each end is first pushed 0.1 away from the camera along its
 * own line of sight, then widened by the radius to both sides. The cases cover a far camera, a
 * near one and one on the beam's axis, and then a beam taken over from a line renderer.
 */
#include "game/canvas/laser_renderer.h"

#include <gtest/gtest.h>

namespace quibbo {
namespace {

using engine::Vec3;

void ExpectNear(Vec3 a, Vec3 b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-4) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4) << what;
  EXPECT_NEAR(a.z, b.z, 1e-4) << what;
}

TEST(LaserRenderer, BandFacesTheCameraWithCapsOneRadiusBeyondTheEnds) {
  LaserRenderer laser;
  laser.line = {Vec3{0, 0, 0}, Vec3{10, 0, 0}};
  laser.radius = 2;
  // Seen from straight in front of A and B (the camera looks along +z).
  laser.UpdateVertices({0, 0, -1e6f});
  // From a million units away the sight lines are almost parallel, so the push shows only in z; at
  // x = 10 its sideways part is about 0.000001, well under the tolerance.
  ExpectNear(laser.vtx[0], {-2, 2, 0.1f}, "cap A top");
  ExpectNear(laser.vtx[1], {-2, -2, 0.1f}, "cap A bottom");
  ExpectNear(laser.vtx[2], {0, 2, 0.1f}, "A top");
  ExpectNear(laser.vtx[3], {0, -2, 0.1f}, "A bottom");
  ExpectNear(laser.vtx[4], {10, 2, 0.1f}, "B top");
  ExpectNear(laser.vtx[5], {10, -2, 0.1f}, "B bottom");
  ExpectNear(laser.vtx[6], {12, 2, 0.1f}, "cap B top");
  ExpectNear(laser.vtx[7], {12, -2, 0.1f}, "cap B bottom");
}

TEST(LaserRenderer, EndsArePushedAwayFromANearCamera) {
  LaserRenderer laser;
  laser.line = {Vec3{-3, 0, 0}, Vec3{3, 0, 0}};
  laser.radius = 1;
  laser.UpdateVertices({0, 0, -4});  // A and B are 5 away, along (±3, 0, 4)/5
  // The mean of the two vertices cancels the widening and leaves the pushed end alone: -3 - 0.1 *
  // 3/5 = -3.06 in x and 0.1 * 4/5 = 0.08 in z.
  Vec3 midA = (laser.vtx[2] + laser.vtx[3]) * 0.5f;
  ExpectNear(midA, {-3 - 0.06f, 0, 0.08f}, "A pushed 0.1 along the view");
  EXPECT_NEAR(engine::Magnitude(laser.vtx[2] - laser.vtx[3]), 2, 1e-4) << "one radius each side";
}

TEST(LaserRenderer, EndOnBeamCollapsesEachEndToItsPoint) {
  LaserRenderer laser;
  laser.line = {Vec3{0, 0, 0}, Vec3{0, 0, 10}};
  laser.radius = 3;
  // Beam and sight line are parallel here, so no single sideways direction exists. The radius of 3
  // then has no effect, and the vertices must be finite points, not NaN.
  laser.UpdateVertices({0, 0, -20});
  for (int i = 0; i < 4; ++i) ExpectNear(laser.vtx[i], {0, 0, 0.1f}, "end A");
  for (int i = 4; i < 8; ++i) ExpectNear(laser.vtx[i], {0, 0, 10.1f}, "end B");
}

TEST(LaserRenderer, TakesItsBeamFromALineRenderer) {
  LaserRenderer laser;
  laser.radius = 7;
  float kept = laser.TakeFromLine({1, 2, 3}, {4, 5, 6}, 0.8f);
  // The radius is half the line's width, 0.8 / 2, and replaces the 7 set before.
  EXPECT_FLOAT_EQ(laser.radius, 0.4f);
  EXPECT_FLOAT_EQ(kept, 0.4f);
  EXPECT_EQ(laser.line[1], (Vec3{4, 5, 6}));
  EXPECT_EQ(laser.vtx, LaserMeshLayout::startVertices) << "replaced only in the first frame";
}

}  // namespace
}  // namespace quibbo
