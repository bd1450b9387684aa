/*
 * Keeps a camera fitted to the screen and remembers its rest pose in static state. Fit stores the
 * pose, LateUpdate restores it through RestorePose, and Update refits when the screen size differs
 * from the one last fitted.
 */
#include "game/canvas/camera_util.h"

#include "engine/world.h"

namespace quibbo {

Viewport CameraUtil::ComputeViewport(float screenWidth, float screenHeight, float designWidth, float designHeight) {
  engine::Letterbox fit = engine::FitDesign(screenWidth, screenHeight, designWidth, designHeight);
  resolutionScale = fit.pixelsPerUnit;
  return fit.viewport;
}

void CameraUtil::Fit(FittedCamera& camera, float screenWidth, float screenHeight) {
  // A screen without area keeps the previous fit, but the camera still becomes the main one.
  if (screenWidth > 0 && screenHeight > 0) {
    camera.viewport = ComputeViewport(screenWidth, screenHeight, float(fixWidth), float(fixHeight));
    camera.screenWidth = screenWidth;
    camera.screenHeight = screenHeight;
    camera.pixelsPerUnit = resolutionScale;
  }
  I = this;
  main = &camera;
  p = camera.position;
  q = camera.rotation;
}

void CameraUtil::RestorePose() {
  if (!main) return;
  main->position = p;
  main->rotation = q;
}

void CameraUtil::FitToScreen() {
  const engine::ScreenInfo& screen = GetWorld().Screen();
  Fit(camera, static_cast<float>(screen.width), static_cast<float>(screen.height));
}

void CameraUtil::Awake() { FitToScreen(); }

void CameraUtil::Update() {
  const engine::ScreenInfo& screen = GetWorld().Screen();
  // Another camera passed to Fit may be the main one; refitting here would take its place.
  if (main != &camera) return;
  if (camera.screenWidth == float(screen.width) && camera.screenHeight == float(screen.height)) return;
  // The window changed: refit, keeping the rest pose (the camera may be mid-shake).
  engine::Vec3 restP = p;
  engine::Quat restQ = q;
  FitToScreen();
  // Fit has just taken the current, possibly shaken, pose as the rest pose, so the saved one is
  // put back.
  p = restP;
  q = restQ;
}

void CameraUtil::LateUpdate() {
  if (main == &camera) RestorePose();
}

void CameraUtil::OnDestroy() {
  // `main` points into this component and must not outlive it.
  if (main == &camera) main = nullptr;
  if (I == this) I = nullptr;
}

// With a full 900 x 1400 viewport, scale 1 and the camera at x = y = 0, the world origin lands on
// (450, 700).
engine::Vec2 FittedCamera::WorldToScreen(engine::Vec3 world) const {
  float cx = (viewport.x + viewport.width * 0.5f) * screenWidth;
  float cy = (viewport.y + viewport.height * 0.5f) * screenHeight;
  return {cx + (world.x - position.x) * pixelsPerUnit, cy + (world.y - position.y) * pixelsPerUnit};
}

engine::Vec3 FittedCamera::ScreenToWorld(engine::Vec2 screen) const {
  float cx = (viewport.x + viewport.width * 0.5f) * screenWidth;
  float cy = (viewport.y + viewport.height * 0.5f) * screenHeight;
  // A scale of zero or less is replaced by 1 to avoid dividing by zero.
  float scale = pixelsPerUnit > 0 ? pixelsPerUnit : 1.0f;
  return {position.x + (screen.x - cx) / scale, position.y + (screen.y - cy) / scale, 0};
}

}  // namespace quibbo
