#include "game/canvas/laser_renderer.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/object.h"
#include "game/canvas/camera_util.h"

namespace quibbo {
namespace {

constexpr float kPushAway = 0.1f;

struct EndFrame {
  engine::Vec3 s, u, p;
};

// The sideways (s) and along-the-beam (u) offsets of one end, one radius long,
// and the end point pushed away from the camera. An end seen along the beam
// has no sideways direction: s and u are zero and the end collapses to p.
EndFrame FrameAt(engine::Vec3 end, engine::Vec3 d, engine::Vec3 camera, float radius) {
  engine::Vec3 n = engine::Normalized(end - camera);
  engine::Vec3 s = engine::Normalized(engine::Cross(d, n)) * radius;
  engine::Vec3 u = engine::Cross(engine::Normalized(s), n) * radius;
  return {s, u, end + n * kPushAway};
}

// The band's material: a capsule of soft glow, white (tinted when drawn), laid
// out as the mesh's texture coordinates expect: caps in the halves, body in the middle.
std::shared_ptr<const engine::Image> GlowTexture() {
  static const std::shared_ptr<const engine::Image> texture = [] {
    constexpr int w = 64, h = 32;
    auto image = std::make_shared<engine::Image>(w, h);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        float u = (x + 0.5f) / w, v = (y + 0.5f) / h;
        float across = std::fabs(v - 0.5f) * 2;
        float along = std::fabs(u - 0.5f) * 2;
        float d = std::min(1.0f, std::sqrt(across * across + along * along));
        float glow = std::clamp((1 - d) * 1.6f, 0.0f, 1.0f);
        auto a = static_cast<std::uint8_t>(std::lround(glow * glow * (3 - 2 * glow) * 255));
        image->Set(x, y, {255, 255, 255, a});
      }
    }
    return std::shared_ptr<const engine::Image>(std::move(image));
  }();
  return texture;
}

}  // namespace

float LaserRenderer::TakeFromLine(engine::Vec3 a, engine::Vec3 b, float widthMultiplier) {
  line = {a, b};
  radius = widthMultiplier * 0.5f;
  return widthMultiplier * 0.5f;
}

void LaserRenderer::UpdateVertices(engine::Vec3 cameraLocal) { vtx = VerticesFor(line, radius, cameraLocal); }

std::array<engine::Vec3, 8> LaserRenderer::VerticesFor(const std::array<engine::Vec3, 2>& line, float radius,
                                                       engine::Vec3 cameraLocal) {
  std::array<engine::Vec3, 8> vtx;
  const engine::Vec3 a = line[0], b = line[1], d = a - b;
  EndFrame ea = FrameAt(a, d, cameraLocal, radius);
  vtx[0] = ea.p - ea.u + ea.s;
  vtx[1] = ea.p - ea.u - ea.s;
  vtx[2] = ea.p + ea.s;
  vtx[3] = ea.p - ea.s;
  EndFrame eb = FrameAt(b, d, cameraLocal, radius);
  vtx[4] = eb.p + eb.s;
  vtx[5] = eb.p - eb.s;
  vtx[6] = eb.p + eb.u + eb.s;
  vtx[7] = eb.p + eb.u - eb.s;
  return vtx;
}

engine::Vec3 LaserRenderer::CameraLocal() const {
  engine::Vec3 camera = CameraUtil::main ? CameraUtil::main->position : engine::Vec3{0, 0, -1000};
  return GetObject().InverseTransformPoint(camera);
}

void LaserRenderer::LateUpdate() { UpdateVertices(CameraLocal()); }

void LaserRenderer::DrawBand(engine::DrawContext& context, const std::array<engine::Vec3, 8>& vertices,
                             engine::ColorF tint) const {
  std::vector<engine::Vertex2D> mesh;
  mesh.reserve(vertices.size());
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    engine::Vec3 w = GetObject().TransformPoint(vertices[i]);
    mesh.push_back({{w.x, w.y}, tint, LaserMeshLayout::uv[i]});
  }
  static const std::vector<int> indices(LaserMeshLayout::triangles.begin(), LaserMeshLayout::triangles.end());
  context.renderer.DrawGeometry(GlowTexture().get(), mesh, indices);
}

void LaserRenderer::Draw(engine::DrawContext& context) {
  DrawBand(context, vtx, color);
  DrawBand(context, VerticesFor(line, radius * coreRate, CameraLocal()), {1, 1, 1, color.a});
}

}  // namespace quibbo
