// The frame's picture: owns the renderer and the fonts, draws every Drawable
// of the world (world space first, then the UI under "Canvas") letterboxed
// into the design size, presents, and writes a screenshot of a chosen frame.
// Added to the World's frame hooks for its whole life. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "base/status.h"
#include "engine/render/drawable.h"
#include "engine/world.h"

namespace engine {

struct RenderOptions {
  bool software = false;  // SDL's software renderer even when a window could accelerate
  ColorF bars{0.91f, 0.86f, 0.78f, 1};
  ColorF background{1.0f, 0.973f, 0.925f, 1};  // warm paper #FFF8EC
  std::string screenshotPath;                  // empty: none
  // 1-based frame whose picture is written, or an earlier one in which the world is asked to quit
  // (the last frame drawn either way); 0: the frame in which it is asked to quit.
  long screenshotFrame = 1;
};

class RenderSystem : public FrameHooks {
 public:
  // Draws into the world's window, or offscreen at the screen size when there is none.
  static base::Result<std::unique_ptr<RenderSystem>> Create(World& world, RenderOptions options);
  ~RenderSystem() override;
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  void Render() override;
  void Present() override;

  Renderer& GetRenderer() { return *renderer_; }
  FontLibrary& Fonts() { return fonts_; }
  long FramesDrawn() const { return frames_; }
  // Writes the next frame's picture to `path` (replacing the screenshot asked for at creation).
  void ScreenshotNextFrame(std::string path);
  // Whether the screenshot was written, and why not.
  bool ScreenshotWritten() const { return screenshotWritten_; }
  const std::string& ScreenshotError() const { return screenshotError_; }

 private:
  RenderSystem(World& world, RenderOptions options) : world_(world), options_(std::move(options)) {}
  void DrawTree(Object& object, DrawContext& context);
  void TakeScreenshot();

  World& world_;
  RenderOptions options_;
  std::unique_ptr<Renderer> renderer_;
  FontLibrary fonts_;
  long frames_ = 0;
  bool screenshotWritten_ = false;
  std::string screenshotError_ = "the frame was not reached";
};

}  // namespace engine
