// Fitting a fixed design size onto a screen: bars above and below on a
// narrower screen, left and right on a wider one. Pure math; any thread.
#pragma once

#include "engine/render/vector_math.h"

namespace engine {

// In fractions of the screen, from its bottom-left corner.
struct Viewport {
  float x = 0, y = 0, width = 1, height = 1;
};

struct Letterbox {
  Viewport viewport;
  float pixelsPerUnit = 1;  // device pixels per design unit
};

Letterbox FitDesign(float screenWidth, float screenHeight, float designWidth, float designHeight);

// Design units (origin at the centre, y up) to screen pixels (origin bottom-left, y up) and back.
struct DesignView {
  Letterbox fit;
  float screenWidth = 0, screenHeight = 0;
  Vec2 centre;  // design position at the viewport's centre

  Vec2 ToScreen(Vec2 design) const;
  Vec2 ToDesign(Vec2 screen) const;
};

// The view of a design of `designSize` centred on a screen of the given pixels.
DesignView FitView(float screenWidth, float screenHeight, Vec2 designSize);

}  // namespace engine
