/*
 * Paints the gallery in one pass with direct renderer calls, without a world or objects.
 * ScriptGalleryDrawing plays strokes into a drawing tool, and PaintGalleryPreview shows that
 * tool's buffer in its canvas card, so the script has to run first for the strokes to appear.
 * Boxes are given by their lower left corner with y pointing up, and pieces drawn later cover
 * earlier ones.
 */
#include "game/layouts/gallery_preview.h"

#include <cmath>

#include "engine/ui/text_painter.h"
#include "game/drawing/laser_renderer.h"
#include "game/drawing/pen_palette.h"

namespace quibbo {
namespace {

using engine::ColorF;
using engine::RectF;
using engine::Vec2;

// These values are separate from those in look.h: kOrange has a green of 0.55, look::orange one of
// 0.56. A colour changed there does not change here.
constexpr ColorF kPaper{1.0f, 0.973f, 0.925f, 1};  // #FFF8EC
constexpr ColorF kInk{0.227f, 0.165f, 0.102f, 1};  // #3A2A1A
constexpr ColorF kWhite{1, 1, 1, 1};
constexpr ColorF kShadow{0.35f, 0.22f, 0.1f, 0.16f};
constexpr ColorF kOrange{1, 0.55f, 0.1f, 1};
constexpr ColorF kBlue{0.1f, 0.5f, 1, 1};
constexpr ColorF kGreen{0.2f, 0.75f, 0.3f, 1};
constexpr ColorF kRed{0.95f, 0.25f, 0.25f, 1};

void Card(engine::Renderer& r, const RectF& box, ColorF color = kWhite) {
  r.DrawShadow({box.x, box.y - 6, box.w, box.h}, 24, 14, kShadow);
  r.FillRoundedRect(box, 24, color);
}

ColorF Darker(ColorF c) { return {c.r * 0.8f, c.g * 0.8f, c.b * 0.8f, c.a}; }

void Button(engine::Renderer& r, engine::FontLibrary& f, const RectF& box, const char* label, ColorF color,
            bool pressed, bool disabled) {
  ColorF face = disabled ? ColorF{0.85f, 0.82f, 0.78f, 1} : pressed ? Darker(color) : color;
  // The lip is the face's shape 8 units lower, at 0.8 * 0.8 = 0.64 of its colour. A pressed button
  // has no lip, and its face sinks by 6 instead.
  if (!pressed) r.FillRoundedRect({box.x, box.y - 8, box.w, box.h}, 28, Darker(Darker(face)));
  RectF top = pressed ? RectF{box.x, box.y - 6, box.w, box.h} : box;
  r.FillRoundedRect(top, 28, face);
  engine::TextStyle style;
  style.size = 44;
  style.color = disabled ? ColorF{0.6f, 0.56f, 0.5f, 1} : kWhite;
  engine::DrawText(r, f, label, top, style);
}

}  // namespace

void ScriptGalleryDrawing(SimpleDrawingTool& tool) {
  // Points are given as parts of the canvas and the tool turns them into screen positions, so the
  // script does not depend on the canvas's place or size.
  auto at = [&](float rx, float ry) {
    Vec2 p;
    tool.ConvertCanvasRatetoScreenP({rx, ry}, p);
    return p;
  };
  // A wave per colour, the pens cycling, top to bottom.
  for (int cid = 0; cid < kPaletteSize; ++cid) {
    int pen = cid % kPenCount;
    tool.SetColor(GetColor(cid), IsWhite(cid));
    tool.SetBrushSize(GetPenWidth(pen));
    // Rows lie 0.068 apart and swing 0.025 each way, so their centre lines never meet: row 0 stays
    // within 0.895 to 0.945, row 1 within 0.827 to 0.877.
    float ry = 0.92f - cid * 0.068f;
    tool.StartDraw(at(0.06f, ry), true);
    for (int k = 1; k <= 24; ++k) {
      float rx = 0.06f + k * 0.036f;
      tool.MoveDraw(at(rx, ry + 0.025f * std::sin(k * 0.7f + cid)), true);
    }
    tool.EndDraw(at(0.93f, ry));
  }
  // A sun over the waves, then a stray scribble taken back by undo.
  tool.SetColor(GetColor(3), false);
  tool.SetBrushSize(GetPenWidth(2));
  tool.StartDraw(at(0.8f, 0.8f), true);
  // 40 steps of 0.16 make 6.4 radians, just over the full turn of 6.28, so the ring closes. The
  // stroke starts and ends at the ring's centre.
  for (int k = 0; k <= 40; ++k) tool.MoveDraw(at(0.8f + 0.08f * std::cos(k * 0.16f), 0.8f + 0.1f * std::sin(k * 0.16f)), true);
  tool.EndDraw(at(0.8f, 0.8f));
  tool.SetColor(GetColor(0), false);
  tool.StartDraw(at(0.1f, 0.1f), true);
  tool.MoveDraw(at(0.9f, 0.9f), true);
  tool.EndDraw(at(0.1f, 0.9f));
  tool.Undo();
}

void PaintGalleryPreview(engine::Renderer& r, engine::FontLibrary& f, const SimpleDrawingTool& canvas) {
  // Title.
  engine::TextStyle title;
  title.size = 96;
  title.color = kOrange;
  title.outline = 6;
  engine::DrawText(r, f, "おえかきクイズ", {-450, 560, 900, 120}, title);
  engine::TextStyle sub;
  sub.size = 32;
  engine::DrawText(r, f, "ギャラリー ・ Quibbo UI", {-450, 510, 900, 50}, sub);

  // The canvas card.
  RectF canvasBox{-410, -60, 820, 560};
  Card(r, {canvasBox.x - 16, canvasBox.y - 16, canvasBox.w + 32, canvasBox.h + 32});
  r.DrawImage(canvas.GetCurrentBuffer(), canvasBox, kWhite);

  // Palette chips.
  for (int cid = 0; cid < kPaletteSize; ++cid) {
    float x = -410 + cid * 63.5f;
    r.FillRoundedRect({x - 2, -142, 60, 60}, 30, {0.86f, 0.8f, 0.72f, 1});
    r.FillRoundedRect({x, -140, 56, 56}, 28, GetColor(cid));
  }

  // Text sizes card.
  Card(r, {-410, -420, 380, 240});
  engine::TextStyle t;
  t.align = engine::TextAlign::Left;
  float y = -235;
  for (float size : {32.0f, 44.0f, 64.0f}) {
    t.size = size;
    // The boxes' lower edges fall at -267, -322.2 and -401.6, the last still above the card's own
    // at -420.
    engine::DrawText(r, f, size < 40 ? "ねこ・いぬ・うさぎ" : size < 60 ? "お題：りんご" : "正解！", {-380, y - size, 340, size * 1.2f}, t);
    y -= size * 1.35f;
  }

  // Buttons: normal, pressed, disabled, and a long label that wraps.
  Button(r, f, {10, -296, 190, 104}, "OK", kGreen, false, false);
  Button(r, f, {220, -296, 190, 104}, "もどる", kBlue, true, false);
  Button(r, f, {10, -420, 400, 104}, "つぎへ", kRed, false, true);

  // Notice.
  r.DrawShadow({-410, -560, 820, 100}, 50, 10, kShadow);
  r.FillRoundedRect({-410, -560, 820, 100}, 50, kInk);
  engine::TextStyle n;
  n.size = 40;
  n.color = kPaper;
  engine::DrawText(r, f, "あと 10 びょう！ いそいで かこう", {-410, -560, 820, 100}, n);

  // Laser band across the bottom.
  LaserRenderer laser;
  laser.line = {engine::Vec3{-380, -640, 0}, engine::Vec3{380, -610, 0}};
  laser.radius = 14;
  // This laser belongs to no object, so its vertices are worked out by an explicit call, which
  // must come before vtx is read.
  laser.UpdateVertices({0, 0, -1000});
  std::vector<engine::Vertex2D> v;
  for (int i = 0; i < 8; ++i) {
    // Even vertices get a green of 0.3 + 0.4 = 0.7, odd ones 0.3 + 0.16 = 0.46, which shades the
    // band between them.
    float edge = (i % 2) ? 0.4f : 1.0f;
    v.push_back({{laser.vtx[i].x, laser.vtx[i].y}, {1, 0.3f + 0.4f * edge, 0.2f, 0.9f}, LaserMeshLayout::uv[i]});
  }
  std::vector<int> idx(LaserMeshLayout::triangles.begin(), LaserMeshLayout::triangles.end());
  r.DrawGeometry(nullptr, v, idx);
}

}  // namespace quibbo
