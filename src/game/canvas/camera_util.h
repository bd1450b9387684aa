// Camera fitting: maps the fixed 900 x 1400 design onto any screen by
// letterboxing (bars above and below) or pillarboxing (bars left and right),
// and converts between screen pixels (origin bottom-left, y up) and world
// units (origin at the camera, y up). As a behaviour it owns the scene's main
// camera and refits it when the screen changes. Main thread only (static state).
#pragma once

#include "engine/behaviour.h"
#include "engine/render/letterbox.h"
#include "engine/render/vector_math.h"

namespace quibbo {

using engine::Viewport;

// An orthographic camera showing the design size in a fitted viewport.
struct FittedCamera {
  engine::Vec3 position;  // world position of the view's centre
  engine::Quat rotation;
  Viewport viewport;
  float screenWidth = 0, screenHeight = 0;  // pixels
  float pixelsPerUnit = 1;

  engine::Vec2 WorldToScreen(engine::Vec3 world) const;
  engine::Vec3 ScreenToWorld(engine::Vec2 screen) const;
};

class CameraUtil : public engine::Behaviour {
 public:
  int fixWidth = 900;
  int fixHeight = 1400;
  // The scene's camera when this is a behaviour: orthographic, well in front of z = 0.
  FittedCamera camera;

  CameraUtil() { camera.position = {0, 0, -1000}; }

  // Device pixels per design unit after fitting; -1 until computed.
  static inline float resolutionScale = -1;
  static inline CameraUtil* I = nullptr;
  static inline FittedCamera* main = nullptr;
  // The main camera's rest pose, restored after every frame's updates.
  static inline engine::Vec3 p;
  static inline engine::Quat q;

  // The fitted viewport of a W x H design on a screen; sets resolutionScale.
  static Viewport ComputeViewport(float screenWidth, float screenHeight, float designWidth, float designHeight);

  // Fits `camera` to the screen and makes it the main camera with its current rest pose.
  void Fit(FittedCamera& camera, float screenWidth, float screenHeight);
  // Puts the main camera back to its rest pose (after a shake, for example).
  static void RestorePose();

 protected:
  void Awake() override;
  void Update() override;
  // After every behaviour's update the main camera is back at rest (a shake lasts one frame at a time).
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void FitToScreen();
};

}  // namespace quibbo
