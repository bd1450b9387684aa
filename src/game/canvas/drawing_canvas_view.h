// The drawing canvas on screen: a UI raw image showing a SimpleDrawingTool's
// buffer (only changed pixels uploaded), keeping the tool's screen rectangle
// on the element as the window and layout change, and, when it takes
// touches, drawing with the finger that began on it. Main thread only.
#pragma once

#include <memory>

#include "engine/ui/ui_raw_image.h"
#include "game/canvas/simple_drawing_tool.h"

namespace quibbo {

class DrawingCanvasView : public engine::UiRawImage {
 public:
  // A canvas of `width` x `height` canvas units (its buffers' pixels).
  DrawingCanvasView(float width, float height, SimpleDrawingTool::Settings settings = {});

  SimpleDrawingTool& Tool() { return *tool_; }
  bool acceptTouches = false;

  void Draw(engine::DrawContext& context) override;
  bool HandlesPointer() const override { return acceptTouches; }
  void OnPointerDown(const engine::PointerEvent& e) override;
  void OnPointerDrag(const engine::PointerEvent& e) override;
  void OnPointerUp(const engine::PointerEvent& e) override;
  void OnPointerCancel() override;

 protected:
  void Start() override;
  void Update() override;

 private:
  // The element's rectangle in screen pixels, given to the tool.
  void SyncScreenRect();

  std::unique_ptr<SimpleDrawingTool> tool_;
  engine::Vec2 lastScreen_;
};

}  // namespace quibbo
