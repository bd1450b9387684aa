/*
 * Computes the largest centred viewport with the design's proportions, then maps points both ways
 * by offset from the viewport's centre and one uniform scale.
 */
#include "engine/render/letterbox.h"

namespace engine {

Letterbox FitDesign(float screenWidth, float screenHeight, float designWidth, float designHeight) {
  // r compares the screen's aspect with the design's. A 900 x 1400 design on a 900 x 2800 screen
  // gives r = 0.5, so the viewport has y 0.25 and height 0.5, at 1 pixel per unit.
  float r = (screenWidth / screenHeight) / (designWidth / designHeight);
  if (r < 1) return {{0, (1 - r) * 0.5f, 1, r}, screenWidth / designWidth};
  return {{(1 - 1 / r) * 0.5f, 0, 1 / r, 1}, screenHeight / designHeight};
}

DesignView FitView(float screenWidth, float screenHeight, Vec2 designSize) {
  DesignView view;
  view.screenWidth = screenWidth;
  view.screenHeight = screenHeight;
  view.fit = FitDesign(screenWidth, screenHeight, designSize.x, designSize.y);
  return view;
}

Vec2 DesignView::ToScreen(Vec2 design) const {
  float cx = (fit.viewport.x + fit.viewport.width * 0.5f) * screenWidth;
  float cy = (fit.viewport.y + fit.viewport.height * 0.5f) * screenHeight;
  return {cx + (design.x - centre.x) * fit.pixelsPerUnit, cy + (design.y - centre.y) * fit.pixelsPerUnit};
}

Vec2 DesignView::ToDesign(Vec2 screen) const {
  float cx = (fit.viewport.x + fit.viewport.width * 0.5f) * screenWidth;
  float cy = (fit.viewport.y + fit.viewport.height * 0.5f) * screenHeight;
  // A zero-sized screen gives scale 0, which must not become a divisor.
  float s = fit.pixelsPerUnit > 0 ? fit.pixelsPerUnit : 1.0f;
  return {centre.x + (screen.x - cx) / s, centre.y + (screen.y - cy) / s};
}

}  // namespace engine
