/*
 * Paints strokes into a pixel buffer as rows of brush stamps and keeps snapshots for undo.
 * StartDraw opens a stroke and saves the buffer, MoveDraw and EndDraw turn pairs of screen
 * positions into evenly spaced stamps, and EndDraw files the stroke in the history. Positions pass
 * from screen pixels through units centred on the canvas to the rates the material takes. Changed
 * areas gather in one dirty rectangle, which TakeDirtyRect hands out and empties.
 */
#include "game/canvas/simple_drawing_tool.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/canvas/canvas_textures.h"

namespace quibbo {
namespace {

// A spacing below this would stamp almost every pixel for nothing (and zero would never end).
constexpr float kMinSpacing = 0.25f;

engine::Color32 ToColor32(engine::ColorF c) {
  auto b = [](float f) { return static_cast<std::uint8_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255)); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// Copies `src` over `dst`, stretched to fit (nearest pixel), blended by the source's alpha.
void BlitOver(const engine::Image& src, engine::Image& dst) {
  const int w = dst.Width(), h = dst.Height(), sw = src.Width(), sh = src.Height();
  std::uint8_t* out = dst.MutableData();
  if (sw == w && sh == h) {
    const std::uint8_t* in = src.Data();
    for (std::size_t i = 0, n = static_cast<std::size_t>(w) * h * 4; i < n; i += 4) {
      unsigned a = in[i + 3];
      if (a == 255) {
        std::memcpy(out + i, in + i, 4);
      } else if (a != 0) {
        // Source 200 at alpha 128 over 100 gives (200 * 128 + 100 * 127) / 255 = 150. An opaque
        // target stays opaque, as 128 + 127 = 255.
        for (int c = 0; c < 3; ++c)
          out[i + c] = static_cast<std::uint8_t>((in[i + c] * a + out[i + c] * (255 - a)) / 255);
        out[i + 3] = static_cast<std::uint8_t>(a + out[i + 3] * (255 - a) / 255);
      }
    }
  } else {
    for (int y = 0; y < h; ++y) {
      int sy = y * sh / h;
      for (int x = 0; x < w; ++x) {
        engine::Color32 s = src.Get(x * sw / w, sy);
        if (s.a == 0) continue;
        std::uint8_t* p = out + 4 * (static_cast<std::size_t>(y) * w + x);
        unsigned a = s.a;
        p[0] = static_cast<std::uint8_t>((s.r * a + p[0] * (255 - a)) / 255);
        p[1] = static_cast<std::uint8_t>((s.g * a + p[1] * (255 - a)) / 255);
        p[2] = static_cast<std::uint8_t>((s.b * a + p[2] * (255 - a)) / 255);
        p[3] = static_cast<std::uint8_t>(a + p[3] * (255 - a) / 255);
      }
    }
  }
  dst.Touch();
}

}  // namespace

SimpleDrawingTool::SimpleDrawingTool(float width, float height, ScreenRect onScreen, Settings settings)
    : _config(std::move(settings.Config)),
      _backgroundColor(settings._backgroundColor),
      _distanceThresholdRate(settings._distanceThresholdRate),
      _distanceThresholdPen(settings._distanceThresholdPen),
      brushTex1(settings.brushTex1 ? settings.brushTex1 : MakeSoftBrush()),
      brushTex2(settings.brushTex2 ? settings.brushTex2 : MakeWhiteBrush()),
      paperTex(settings.paperTex),
      _width(width),
      _height(height),
      _rectOnScreen(onScreen) {
  const int w = std::max(0, static_cast<int>(width)), h = std::max(0, static_cast<int>(height));
  // Has to be in place before the ClearTarget calls below, which lay it over the background.
  if (!paperTex) paperTex = MakePaperGrain(std::max(w, 1), std::max(h, 1));
  _rt1.Resize(w, h);
  _rt2.Resize(w, h);
  ApplyConfig();
  ClearTarget(*_current);
  ClearTarget(*_prev);
  for (engine::Image& snapshot : _undoRTList) snapshot.Resize(w, h);
  undoRTIndex = 0;
  MarkAllDirty();
}

void SimpleDrawingTool::ApplyConfig() {
  _material.SetAspect(_height > 0 ? _width / _height : 1.0f);
  // The material takes canvas height over brush size, so a larger brush gives a smaller number:
  // 720 / 16 = 45.
  _material.SetBrashSize(_config.BrushSize > 0 ? _height / _config.BrushSize : 0.0f);
  _material.SetBrashTex(_config.Brush);
  _material.SetColor(_config.Color);
}

void SimpleDrawingTool::ClearTarget(engine::Image& target) const {
  target.Fill(ToColor32(_backgroundColor));
  if (paperTex && !paperTex->Empty() && !target.Empty()) BlitOver(*paperTex, target);
}

void SimpleDrawingTool::MarkAllDirty() { _dirty = {0, 0, _current->Width(), _current->Height()}; }

PixelRect SimpleDrawingTool::TakeDirtyRect() {
  PixelRect rect = _dirty;
  _dirty = {};
  return rect;
}

void SimpleDrawingTool::SetColor(engine::ColorF color, bool white) {
  _config.Color = color;
  _config.Brush = white ? brushTex2 : brushTex1;
  ApplyConfig();
}

void SimpleDrawingTool::SetBrushSize(float size) {
  _config.BrushSize = size;
  _distanceThresholdPen = _distanceThresholdRate * size;
  ApplyConfig();
}

void SimpleDrawingTool::SetBrush(std::shared_ptr<const engine::Image> brush) {
  _config.Brush = std::move(brush);
  ApplyConfig();
}

bool SimpleDrawingTool::StartDraw(engine::Vec2 startPos, bool trace) {
  if (!trace && !_rectOnScreen.Contains(startPos)) return false;
  _prevPos = startPos;
  _currentCommand.emplace(_config);
  _isDrawing = true;
  // Taken before the first stamp, so the snapshot holds the canvas without this stroke.
  TakeUndoSnapshot();
  _material.BeginStroke(*_current);
  return true;
}

void SimpleDrawingTool::TakeUndoSnapshot() {
  undoRTIndex += 1;
  if (undoRTIndex >= undoRTCount) {
    undoRTIndex = undoRTCount - 1;
    // The oldest snapshot (at 0) becomes the one to overwrite, at the end.
    std::rotate(_undoRTList.begin(), _undoRTList.begin() + 1, _undoRTList.end());
  }
  // Once the list is full the oldest state is lost, so undo reaches back at most undoRTCount
  // strokes.
  _undoRTList[undoRTIndex].CopyFrom(*_current);
}

bool SimpleDrawingTool::MoveDraw(engine::Vec2 movedPosition, bool trace) {
  if (!_isDrawing) return false;
  // 25 is 5 pixels squared, so a move of (3, 4) is still refused. _prevPos stays put on refusal,
  // which lets small moves add up until they pass.
  if (!trace && engine::SqrMagnitude(movedPosition - _prevPos) <= 25.0f) return false;
  _currentCommand->AddSegment(_prevPos, movedPosition);
  DrawSegment(_prevPos, movedPosition);
  _prevPos = movedPosition;
  return true;
}

bool SimpleDrawingTool::EndDraw(engine::Vec2 endPos) {
  if (!_isDrawing) return false;
  _currentCommand->AddSegment(_prevPos, endPos);
  // For a tap both positions are equal, and this zero-length segment leaves its single dot.
  DrawSegment(_prevPos, endPos);
  _prevPos = endPos;
  if (!_currentCommand->Segments().empty()) _drawCommands.push_back(std::move(*_currentCommand));
  _currentCommand.reset();
  _isDrawing = false;
  _material.EndStroke();
  return true;
}

engine::Vec2 SimpleDrawingTool::ScreenToLocal(engine::Vec2 screen) const {
  engine::Vec2 size = _rectOnScreen.Size();
  engine::Vec2 centre = (_rectOnScreen.bottomLeft + _rectOnScreen.topRight) * 0.5f;
  engine::Vec2 d = screen - centre;
  // The origin is the centre: with an 820 x 720 canvas shown at 410 x 360 pixels, 100 pixels right
  // of the centre becomes 200 units.
  return {size.x != 0 ? d.x * _width / size.x : 0.0f, size.y != 0 ? d.y * _height / size.y : 0.0f};
}

void SimpleDrawingTool::DrawSegment(engine::Vec2 a, engine::Vec2 b) {
  engine::Vec2 la = ScreenToLocal(a), lb = ScreenToLocal(b);
  engine::Vec2 d = lb - la;
  float spacing = std::max(_distanceThresholdPen, kMinSpacing);
  float steps = engine::Magnitude(d) / spacing;
  if (!std::isfinite(steps)) return;
  // Replays stay on the canvas; this only bounds a wild position from outside.
  const long n = static_cast<long>(std::min(steps, 1.0e6f));
  // A length of 10 at spacing 4 gives n = 2 and steps of 10 / 3, so stamps fall at 0, 3.33 and
  // 6.67. The end point is left to the next segment, which starts there; otherwise it would be
  // stamped twice.
  engine::Vec2 step = n >= 1 ? d / static_cast<float>(n + 1) : d;
  engine::Vec2 p = la;
  for (long k = 0; k <= n; ++k) {
    StampAt(p);
    p += step;
  }
}

void SimpleDrawingTool::StampAt(engine::Vec2 local) {
  if (_width <= 0 || _height <= 0) return;
  engine::Vec2 pos{local.x / _width + 0.5f, local.y / _height + 0.5f};
  _dirty.Add(_material.Stamp(*_current, pos));
  ++_stampCount;
}

bool SimpleDrawingTool::Undo() {
  // Both tests are needed: the history can outlast the snapshots, and Clear empties the history
  // but leaves the snapshots.
  if (_drawCommands.empty() || undoRTIndex < 0) return false;
  ClearTarget(*_prev);
  _drawCommands.pop_back();
  _current->CopyFrom(_undoRTList[undoRTIndex]);
  undoRTIndex -= 1;
  // An open stroke began on pixels that have just been replaced.
  if (_isDrawing) _material.RestartStroke();
  MarkAllDirty();
  ApplyConfig();
  return true;
}

void SimpleDrawingTool::Clear() {
  ClearTarget(*_current);
  ClearTarget(*_prev);
  // With the history empty, Undo returns false until another stroke has ended.
  _drawCommands.clear();
  if (_isDrawing) _material.RestartStroke();
  MarkAllDirty();
}

void SimpleDrawingTool::ConvertScreenPtoCanvasRate(engine::Vec2 screenP2, engine::Vec2& p2rate01) const {
  engine::Vec2 local = ScreenToLocal(screenP2);
  float rx = _width > 0 ? (local.x + _width * 0.5f) / _width : 0.0f;
  float ry = _height > 0 ? (local.y + _height * 0.5f) / _height : 0.0f;
  // Positions off the canvas land on its edge. The clamp also keeps the rate encodable as a point:
  // 1.01 would give an x of 1008, inside the control code range.
  p2rate01 = {std::clamp(rx, 0.0f, 1.0f), std::clamp(ry, 0.0f, 1.0f)};
}

// Reverses the conversion above for rates within 0..1; others are not clamped and map outside the
// rectangle.
void SimpleDrawingTool::ConvertCanvasRatetoScreenP(engine::Vec2 p2rate01, engine::Vec2& screenP2) const {
  engine::Vec2 size = _rectOnScreen.Size();
  screenP2 = {_rectOnScreen.bottomLeft.x + p2rate01.x * size.x, _rectOnScreen.bottomLeft.y + p2rate01.y * size.y};
}

}  // namespace quibbo
