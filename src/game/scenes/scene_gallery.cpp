#include "game/scenes/scene_gallery.h"

#include <SDL.h>

#include <cmath>
#include <string>

#include "engine/log.h"
#include "engine/ui/ui_canvas.h"
#include "game/canvas/pen_palette.h"
#include "game/layouts/gallery_layout.h"
#include "game/widgets/confetti.h"

namespace quibbo {
namespace {

using engine::Vec2;

// A finger id no real device uses, for the scripted press.
constexpr std::int64_t kScriptFinger = 0x5C41;

// The gallery's timeline: the drawing at start, the burst and the held button
// a little later, the finger let go after a few seconds.
class SceneGallery : public engine::Behaviour {
 public:
  explicit SceneGallery(GalleryParts parts) : parts_(parts) {}

 protected:
  void Start() override {
    ScriptGalleryDrawing(parts_.canvas->Tool());
    parts_.nameField->SetText("くまさん");
    Delay(0.4f, [] { Confetti::Create({0, 0}, 48); });
    Delay(0.3f, [this] { Hold(true); });
    // After the press, which (as a tap elsewhere does) ends any editing.
    Delay(0.35f, [this] { engine::UiCanvas::Ensure(GetWorld()).Focus(parts_.nameField); });
    Delay(6.0f, [this] { Hold(false); });
    engine::LogInfo("gallery started");
  }

 private:
  // The press goes through SDL's event queue, as a real finger's would.
  void Hold(bool down) {
    engine::UiButton* button = engine::Weak<engine::UiButton>(parts_.heldButton).Get();
    const engine::ScreenInfo& screen = GetWorld().Screen();
    if (!button || screen.width <= 0 || screen.height <= 0) return;
    engine::RectF r = button->WorldRect();
    Vec2 at = engine::UiCanvas::Ensure(GetWorld()).View().ToScreen({r.x + r.w / 2, r.y + r.h / 2});
    SDL_Event e{};
    e.type = down ? SDL_FINGERDOWN : SDL_FINGERUP;
    e.tfinger.fingerId = kScriptFinger;
    e.tfinger.x = at.x / static_cast<float>(screen.width);
    e.tfinger.y = 1 - at.y / static_cast<float>(screen.height);
    if (SDL_PushEvent(&e) < 0) engine::LogWarning(std::string("scripted touch: ") + SDL_GetError());
  }

  GalleryParts parts_;
};

}  // namespace

void ScriptGalleryDrawing(SimpleDrawingTool& tool) {
  auto at = [&](float rx, float ry) {
    Vec2 p;
    tool.ConvertCanvasRatetoScreenP({rx, ry}, p);
    return p;
  };
  for (int cid = 0; cid < kPaletteSize; ++cid) {
    int pen = cid % kPenCount;
    tool.SetColor(GetColor(cid), IsWhite(cid));
    tool.SetBrushSize(GetPenWidth(pen));
    float ry = 0.93f - cid * 0.07f;
    tool.StartDraw(at(0.06f, ry), true);
    for (int k = 1; k <= 24; ++k) {
      float rx = 0.06f + k * 0.036f;
      tool.MoveDraw(at(rx, ry + 0.025f * std::sin(k * 0.7f + cid)), true);
    }
    tool.EndDraw(at(0.93f, ry));
  }
  tool.SetColor(GetColor(3), false);
  tool.SetBrushSize(GetPenWidth(2));
  tool.StartDraw(at(0.82f, 0.78f), true);
  for (int k = 0; k <= 40; ++k) {
    tool.MoveDraw(at(0.82f + 0.08f * std::cos(k * 0.16f), 0.78f + 0.11f * std::sin(k * 0.16f)), true);
  }
  tool.EndDraw(at(0.82f, 0.78f));
  tool.SetColor(GetColor(0), false);
  tool.StartDraw(at(0.1f, 0.1f), true);
  tool.MoveDraw(at(0.9f, 0.9f), true);
  tool.EndDraw(at(0.1f, 0.9f));
  tool.Undo();
}

void BuildSceneGallery(engine::World& world) {
  GalleryParts parts = BuildGalleryLayout(world);
  world.CreateObject(kSceneGallery).AddComponent<SceneGallery>(parts);
}

}  // namespace quibbo
