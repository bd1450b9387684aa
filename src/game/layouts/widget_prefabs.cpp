/*
 * Registers the confetti piece's prefab, whose builder sets up an image with a shared slip texture
 * and adds the Confetti component.
 */
#include "game/layouts/widget_prefabs.h"

#include <memory>

#include "engine/ui/ui_image.h"
#include "game/widgets/confetti.h"

namespace quibbo {
namespace {

// A small white paper slip with softened corners, tinted per piece.
std::shared_ptr<const engine::Image> ConfettiSlip() {
  // Built on the first call and kept, so the pieces all share one texture.
  static const std::shared_ptr<const engine::Image> slip = [] {
    constexpr int w = 24, h = 14;
    auto image = std::make_shared<engine::Image>(w, h);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        // Only the four corner pixels are softened, to alpha 90 of 255.
        bool corner = (x == 0 || x == w - 1) && (y == 0 || y == h - 1);
        image->Set(x, y, {255, 255, 255, static_cast<std::uint8_t>(corner ? 90 : 255)});
      }
    }
    return std::shared_ptr<const engine::Image>(std::move(image));
  }();
  return slip;
}

void BuildConfettiPiece(engine::Object& root) {
  root.SetLocalPosition({0, -260, 0});
  auto& image = root.AddComponent<engine::UiImage>();
  image.size = {24, 14};
  image.texture = ConfettiSlip();
  // Keeps a piece from taking taps meant for the buttons beneath it.
  image.raycastTarget = false;
  image.popIn = false;
  root.AddComponent<Confetti>();
}

}  // namespace

void RegisterWidgetPrefabs(engine::World& world) {
  world.RegisterPrefab("Prefab/UI/ImageConfetti", BuildConfettiPiece);
}

}  // namespace quibbo
