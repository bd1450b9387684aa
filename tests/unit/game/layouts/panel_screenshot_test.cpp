// Renders each panel preview headless with the real renderer and fonts, as the
// screenshots are made, and checks the picture: the scene dimmed behind a white
// card. QUIBBO_SCREENSHOT_DIR keeps the PNG files to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/audio/audio_device.h"
#include "engine/device.h"
#include "engine/render/render_system.h"
#include "engine/world.h"
#include "game/ads/ads_manager.h"
#include "game/ads/house_ad_provider.h"
#include "game/layouts/panel_previews.h"
#include "game/layouts/service_prefabs.h"
#include "support/temp_dir.h"

namespace quibbo {
namespace {

struct Shot {
  const char* scene;
  int frames;
  bool dimmed;      // the scene shows through a dim, not a full-screen sheet
  float cardProbe;  // where, below the middle, the card is plain white
};

engine::Color32 At(const engine::Image& image, float fx, float fy) {
  return image.Get(static_cast<int>(fx * image.Width()), static_cast<int>(fy * image.Height()));
}
int Brightness(engine::Color32 c) { return c.r + c.g + c.b; }

TEST(PanelScreenshots, EachPanelLiesOverTheSceneOnAWhiteCard) {
  testing::TempDir dir;
  const char* keep = std::getenv("QUIBBO_SCREENSHOT_DIR");
  const std::string outDir = keep ? keep : dir.Path();
  std::filesystem::create_directories(outDir);
  const Shot shots[] = {{"ScenePreviewMessage", 30, true, 0.02f},  {"ScenePreviewYesNo", 30, true, 0.02f},
                        {"ScenePreviewNetError", 30, true, 0.04f}, {"ScenePreviewNoNet", 30, true, 0.04f},
                        {"ScenePreviewLoading", 30, true, 0.1f},   {"ScenePreviewHouseAd", 240, false, 0}};
  for (const Shot& shot : shots) {
    engine::World world;
    world.Screen().width = 600;
    world.Screen().height = 933;
    RegisterServicePrefabs(world);
    RegisterPanelPreviews(world);
    const std::string path = outDir + "/" + shot.scene + ".png";
    auto system = engine::RenderSystem::Create(world, {.software = true,
                                                       .screenshotPath = path,
                                                       .screenshotFrame = shot.frames});
    ASSERT_TRUE(system.Ok()) << system.Message();
    ASSERT_TRUE(world.LoadScene(shot.scene));
    for (int i = 1; i < shot.frames; ++i) {
      world.Tick(1.0 / 60);
      system.Value()->Render();
      system.Value()->Present();
    }
    world.Tick(1.0 / 60);
    system.Value()->Render();  // the screenshot's frame, read before it is presented
    EXPECT_TRUE(system.Value()->ScreenshotWritten()) << shot.scene << ": " << system.Value()->ScreenshotError();
    auto pixels = system.Value()->GetRenderer().ReadPixels();
    ASSERT_TRUE(pixels.Ok()) << shot.scene;
    const engine::Image& image = pixels.Value();
    const int corner = Brightness(At(image, 0.03f, 0.03f));
    const int paper = 0xFF + 0xF8 + 0xEC;
    if (shot.dimmed) {
      EXPECT_LT(corner, paper - 100) << shot.scene << ": the scene behind is not dimmed";
      EXPECT_GT(corner, 100) << shot.scene << ": the dim hides the scene";
      EXPECT_GT(Brightness(At(image, 0.5f, 0.5f + shot.cardProbe)), 700) << shot.scene << ": no white card";
    } else {
      EXPECT_GT(corner, paper - 40) << shot.scene << ": the card covers the screen on paper";
    }
    engine::Device().reachable.reset();
  }
  AdsManager::SetProvider(std::make_unique<HouseAdProvider>());
  engine::AudioDevice::Get().Close();
}

}  // namespace
}  // namespace quibbo
