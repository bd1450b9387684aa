// The paint surface: turns pen movements in screen pixels into brush stamps on
// an RGBA buffer, keeps a ring of ten undo snapshots, clears to paper and
// converts between screen positions and canvas rates (0..1 from the bottom-left).
// Buffers live in memory and stamps are composited on the CPU; a renderer
// uploads GetCurrentBuffer() when its version changed (TakeDirtyRect() says
// which pixels). Main thread only.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "engine/image.h"
#include "engine/render/vector_math.h"
#include "game/canvas/brush_stamp.h"
#include "game/canvas/draw_command.h"

namespace quibbo {

// Where the canvas rectangle lies on screen, in pixels (origin bottom-left, y up).
struct ScreenRect {
  engine::Vec2 bottomLeft;
  engine::Vec2 topRight;
  engine::Vec2 Size() const { return topRight - bottomLeft; }
  bool Contains(engine::Vec2 p) const {
    return p.x >= bottomLeft.x && p.x <= topRight.x && p.y >= bottomLeft.y && p.y <= topRight.y;
  }
};

class SimpleDrawingTool {
 public:
  // What comes with the scene; unset textures are generated.
  struct Settings {
    BrushConfig Config;
    engine::ColorF _backgroundColor{1, 1, 1, 1};
    float _distanceThresholdRate = 0.55f;
    float _distanceThresholdPen = 5.0f;
    std::shared_ptr<const engine::Image> brushTex1;
    std::shared_ptr<const engine::Image> brushTex2;
    std::shared_ptr<const engine::Image> paperTex;
  };
  static constexpr int undoRTCount = 10;

  // A canvas of `width` x `height` canvas units shown at `onScreen`.
  SimpleDrawingTool(float width, float height, ScreenRect onScreen, Settings settings);
  SimpleDrawingTool(float width, float height, ScreenRect onScreen)
      : SimpleDrawingTool(width, height, onScreen, Settings()) {}
  // The buffers are addressed through _current and _prev: not copyable.
  SimpleDrawingTool(const SimpleDrawingTool&) = delete;
  SimpleDrawingTool& operator=(const SimpleDrawingTool&) = delete;

  bool StartDraw(engine::Vec2 startPos, bool trace);
  bool MoveDraw(engine::Vec2 movedPosition, bool trace);
  bool EndDraw(engine::Vec2 endPos);
  bool Undo();
  void Clear();

  void SetColor(engine::ColorF color, bool white);
  void SetBrushSize(float size);
  void SetBrush(std::shared_ptr<const engine::Image> brush);

  const engine::Image& GetCurrentBuffer() const { return *_current; }
  // The pixels changed since the last call (empty when none), for partial uploads.
  PixelRect TakeDirtyRect();

  // Screen position to canvas rate, each axis clamped to 0..1.
  void ConvertScreenPtoCanvasRate(engine::Vec2 screenP2, engine::Vec2& p2rate01) const;
  void ConvertCanvasRatetoScreenP(engine::Vec2 p2rate01, engine::Vec2& screenP2) const;

  // The layout moves the canvas when the window changes.
  void SetScreenRect(ScreenRect onScreen) { _rectOnScreen = onScreen; }
  const ScreenRect& GetScreenRect() const { return _rectOnScreen; }

  float Width() const { return _width; }
  float Height() const { return _height; }
  bool isDrawing() const { return _isDrawing; }
  const BrushConfig& Config() const { return _config; }
  float DistanceThresholdPen() const { return _distanceThresholdPen; }
  std::size_t CommandCount() const { return _drawCommands.size(); }
  int UndoRTIndex() const { return undoRTIndex; }
  // Stamps drawn since creation (benchmarks and diagnostics).
  std::uint64_t StampCount() const { return _stampCount; }

 private:
  void ApplyConfig();
  void ClearTarget(engine::Image& target) const;
  void TakeUndoSnapshot();
  void DrawSegment(engine::Vec2 a, engine::Vec2 b);
  void StampAt(engine::Vec2 local);
  engine::Vec2 ScreenToLocal(engine::Vec2 screen) const;
  void MarkAllDirty();

  BrushConfig _config;
  engine::ColorF _backgroundColor;
  float _distanceThresholdRate;
  float _distanceThresholdPen;
  std::shared_ptr<const engine::Image> brushTex1, brushTex2, paperTex;

  float _width, _height;
  ScreenRect _rectOnScreen;
  int undoRTIndex = 0;
  std::array<engine::Image, undoRTCount> _undoRTList;
  std::vector<DrawCommand> _drawCommands;
  bool _isDrawing = false;
  BrushStamp _material;
  // On the CPU a stamp composites in place into _current; _prev is the second
  // buffer and is kept cleared with it so either may be shown after a clear.
  engine::Image _rt1, _rt2;
  engine::Image* _current = &_rt1;
  engine::Image* _prev = &_rt2;
  engine::Vec2 _prevPos;
  std::optional<DrawCommand> _currentCommand;
  PixelRect _dirty;
  std::uint64_t _stampCount = 0;
};

}  // namespace quibbo
