#include "game/drawing/laser_renderer.h"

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

}  // namespace

float LaserRenderer::TakeFromLine(engine::Vec3 a, engine::Vec3 b, float widthMultiplier) {
  line = {a, b};
  radius = widthMultiplier * 0.5f;
  return widthMultiplier * 0.5f;
}

void LaserRenderer::UpdateVertices(engine::Vec3 cameraLocal) {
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
}

}  // namespace quibbo
