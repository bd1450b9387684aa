/*
 * Feeds pointer positions to the drawing tool and shows the tool's buffer. The tool converts
 * positions with the rectangle it was last given, so that is refreshed at start and on every
 * update. Drawing passes on the buffer with a callback that collects the changed area.
 */
#include "game/canvas/drawing_canvas_view.h"

#include "engine/object.h"
#include "engine/ui/ui_canvas.h"
#include "engine/world.h"

namespace quibbo {

// The canvas size serves as the screen rectangle until Start supplies the measured one.
DrawingCanvasView::DrawingCanvasView(float width, float height, SimpleDrawingTool::Settings settings)
    : tool_(std::make_unique<SimpleDrawingTool>(width, height, ScreenRect{{0, 0}, {width, height}},
                                                std::move(settings))) {
  size = {width, height};
}

void DrawingCanvasView::SyncScreenRect() {
  const engine::ScreenInfo& screen = GetWorld().Screen();
  engine::DesignView view = engine::FitView(static_cast<float>(screen.width), static_cast<float>(screen.height),
                                            engine::kDesignSize);
  engine::RectF r = WorldRect();
  engine::Vec2 bl = view.ToScreen({r.x, r.y}), tr = view.ToScreen({r.x + r.w, r.y + r.h});
  // A degenerate rectangle would make the rate conversions divide by zero.
  if (tr.x - bl.x < 1 || tr.y - bl.y < 1) return;
  tool_->SetScreenRect({bl, tr});
}

void DrawingCanvasView::Start() {
  UiRawImage::Start();
  SyncScreenRect();
}

void DrawingCanvasView::Update() {
  UiRawImage::Update();
  SyncScreenRect();
}

void DrawingCanvasView::Draw(engine::DrawContext& context) {
  SetImage(&tool_->GetCurrentBuffer(), [this] { return tool_->TakeDirtyRect(); });
  UiRawImage::Draw(context);
}

void DrawingCanvasView::OnPointerDown(const engine::PointerEvent& e) {
  lastScreen_ = e.screen;
  tool_->StartDraw(e.screen, true);
}

void DrawingCanvasView::OnPointerDrag(const engine::PointerEvent& e) {
  // Tracing turns off the tool's minimum distance, so a finger at rest could otherwise add
  // zero-length segments.
  if (e.screen == lastScreen_) return;
  lastScreen_ = e.screen;
  tool_->MoveDraw(e.screen, true);
}

void DrawingCanvasView::OnPointerUp(const engine::PointerEvent& e) { tool_->EndDraw(e.screen); }

// A cancel brings no position, so the stroke closes at the last one seen; without this the tool
// would stay in its drawing state.
void DrawingCanvasView::OnPointerCancel() { tool_->EndDraw(lastScreen_); }

}  // namespace quibbo
