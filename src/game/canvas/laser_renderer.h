// The laser band: a straight beam between two points drawn as a flat band of
// constant width with a cap at each end, turned towards the camera (a
// billboarded capsule). This unit holds the mesh layout and the per-frame
// vertex math; as a world-space drawable it rewrites the vertices after the
// frame's updates against CameraUtil::main and draws the band with a generated
// glow texture in `color` and a white core. Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "engine/image.h"
#include "engine/render/drawable.h"
#include "engine/render/vector_math.h"

namespace quibbo {

struct LaserMeshLayout {
  // Three quads as a strip of six triangles: cap behind A, body, cap behind B.
  static constexpr std::array<std::uint16_t, 18> triangles{0, 1, 2, 1, 2, 3, 2, 3, 4, 3, 4, 5, 4, 5, 6, 5, 6, 7};
  // Left half of the texture is the cap at A, the middle column the body, the right half the cap at B.
  static constexpr std::array<engine::Vec2, 8> uv{
      {{0, 0}, {0, 1}, {0.5f, 0}, {0.5f, 1}, {0.5f, 0}, {0.5f, 1}, {1, 0}, {1, 1}}};
  static constexpr std::array<engine::Vec3, 8> startVertices{
      {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}, {2, 0, 0}, {2, 1, 0}, {3, 0, 0}, {3, 1, 0}}};
};

class LaserRenderer : public engine::Drawable {
 public:
  std::array<engine::Vec3, 2> line{};  // A and B in the object's local space
  float radius = 0;                    // half the band's width
  std::array<engine::Vec3, 8> vtx = LaserMeshLayout::startVertices;
  engine::ColorF color{1, 0.25f, 0.2f, 0.95f};
  float coreRate = 0.4f;  // the white core's width, as a part of the band's

  // Takes the beam from a line renderer: its two points and half its width
  // multiplier; returns the multiplier the line renderer keeps (halved).
  float TakeFromLine(engine::Vec3 a, engine::Vec3 b, float widthMultiplier);

  // Rewrites `vtx` for a camera at `cameraLocal` (in the object's local space).
  void UpdateVertices(engine::Vec3 cameraLocal);
  static std::array<engine::Vec3, 8> VerticesFor(const std::array<engine::Vec3, 2>& line, float radius,
                                                 engine::Vec3 cameraLocal);

  void Draw(engine::DrawContext& context) override;

 protected:
  void LateUpdate() override;

 private:
  engine::Vec3 CameraLocal() const;
  void DrawBand(engine::DrawContext& context, const std::array<engine::Vec3, 8>& vertices,
                engine::ColorF tint) const;
};

}  // namespace quibbo
