// The placeholder title through the real frame: the render system paints the paper.
#include "game/scenes/scene_title_placeholder.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>

#include "engine/main_loop.h"
#include "engine/render/render_system.h"
#include "support/png_reader.h"
#include "support/temp_dir.h"

namespace quibbo {
namespace {

TEST(SceneTitlePlaceholder, FillsTheWindowWithPaper) {
  testing::TempDir dir;
  engine::World world;
  world.RegisterScene("SceneTitle", BuildSceneTitlePlaceholder);
  // The frame limit must reach the screenshot's frame number, set below; with fewer frames the
  // loop would end before the picture is taken.
  engine::MainLoop loop(world, {.headless = true, .maxFrames = 2});
  // Open returns an error text, and an empty one means success.
  ASSERT_EQ(loop.Open(), "");
  auto render = engine::RenderSystem::Create(world, {.screenshotPath = dir.File("title.png"), .screenshotFrame = 2});
  ASSERT_TRUE(render) << render.Error();
  world.LoadScene("SceneTitle");
  loop.Run();
  auto image = testing::ReadPng(dir.File("title.png"));
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->Width(), 450);
  EXPECT_EQ(image->Height(), 700);
  // The first pixel, the middle and the last pixel of a 450 by 700 picture: indexes end at 449 and
  // 699, so a fill that stops short of an edge shows up.
  for (auto [x, y] : {std::pair{0, 0}, {225, 350}, {449, 699}}) {
    engine::Color32 c = image->Get(x, y);
    EXPECT_EQ((std::array<int, 3>{c.r, c.g, c.b}), (std::array<int, 3>{0xFF, 0xF8, 0xEC})) << x << "," << y;
  }
}

}  // namespace
}  // namespace quibbo
