#include "game/scenes/scene_title_placeholder.h"

#include <SDL.h>

#include "engine/behaviour.h"
#include "engine/frame_hooks.h"
#include "engine/log.h"

namespace quibbo {
namespace {

// The warm paper background, #FFF8EC.
constexpr Uint8 kPaperR = 0xFF, kPaperG = 0xF8, kPaperB = 0xEC;

class SceneTitlePlaceholder : public engine::Behaviour, public engine::FrameHooks {
 public:
  void Render() override {
    SDL_Surface* surface = Surface();
    if (surface) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, kPaperR, kPaperG, kPaperB));
  }
  void Present() override {
    if (Surface()) SDL_UpdateWindowSurface(GetWorld().Screen().window);
  }

 protected:
  void Awake() override { GetWorld().Hooks().Add(*this); }
  void Start() override { engine::LogInfo("title started"); }
  void OnDestroy() override { GetWorld().Hooks().Remove(*this); }

 private:
  SDL_Surface* Surface() const {
    SDL_Window* window = GetWorld().Screen().window;
    return window ? SDL_GetWindowSurface(window) : nullptr;
  }
};

}  // namespace

void BuildSceneTitlePlaceholder(engine::World& world) {
  world.CreateObject("SceneTitle").AddComponent<SceneTitlePlaceholder>();
}

}  // namespace quibbo
