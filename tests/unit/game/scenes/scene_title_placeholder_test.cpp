// The placeholder title in a real window of the dummy video driver: the frame paints paper.
#include "game/scenes/scene_title_placeholder.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <utility>

#include "engine/main_loop.h"

namespace quibbo {
namespace {

TEST(SceneTitlePlaceholder, FillsTheWindowWithPaper) {
  // The dummy driver gives a real window surface without a display.
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  engine::World world;
  world.RegisterScene("SceneTitle", BuildSceneTitlePlaceholder);
  {
    engine::MainLoop loop(world, {.maxFrames = 2});
    ASSERT_EQ(loop.Open(), "") << SDL_GetError();
    world.Time().SetTargetFrameRate(0);  // no pacing needed here
    world.LoadScene("SceneTitle");
    loop.Run();
    SDL_Surface* surface = SDL_GetWindowSurface(world.Screen().window);
    ASSERT_NE(surface, nullptr) << SDL_GetError();
    ASSERT_EQ(SDL_LockSurface(surface), 0);
    Uint8 r = 0, g = 0, b = 0;
    for (auto [x, y] :
         {std::pair{0, 0}, {surface->w / 2, surface->h / 2}, {surface->w - 1, surface->h - 1}}) {
      Uint32 pixel =
          *reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch + x * 4);
      SDL_GetRGB(pixel, surface->format, &r, &g, &b);
      EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{0xFF, 0xF8, 0xEC})) << x << "," << y;
    }
    SDL_UnlockSurface(surface);
    EXPECT_EQ(world.Screen().width, 450);
    EXPECT_EQ(world.Screen().height, 700);
  }
  ::unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
}  // namespace quibbo
