#include "game/layouts/gallery_preview.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "engine/render/png_writer.h"
#include "support/temp_dir.h"

namespace quibbo {
namespace {

// Renders the gallery headless with SDL's software renderer at 450 x 700 and
// checks the PNG is written and shows more than a flat background.
TEST(GalleryPreview, RendersHeadlessToANonBlankPng) {
  quibbo::testing::TempDir dir;
  auto created = engine::Renderer::Create(nullptr, 450, 700, true);
  ASSERT_TRUE(created) << created.Error();
  engine::Renderer& renderer = *created.Value();
  engine::FontLibrary fonts;

  renderer.BeginFrame({900, 1400}, {0.9f, 0.86f, 0.8f, 1}, {1.0f, 0.973f, 0.925f, 1});
  // The canvas's box in design units (-410, -60, 820 x 560) on this screen.
  engine::Vec2 bl = renderer.View().ToScreen({-410, -60}), tr = renderer.View().ToScreen({410, 500});
  SimpleDrawingTool canvas(820, 560, ScreenRect{bl, tr});
  ScriptGalleryDrawing(canvas);
  PaintGalleryPreview(renderer, fonts, canvas);
  auto frame = renderer.ReadPixels();
  ASSERT_TRUE(frame) << frame.Error();
  std::string path = dir.File("gallery.png");
  ASSERT_EQ(engine::WritePng(path, frame.Value()), "");
  if (const char* keep = std::getenv("QUIBBO_KEEP_SCREENSHOT")) engine::WritePng(keep, frame.Value());
  EXPECT_GT(std::filesystem::file_size(path), 10000u);

  std::set<std::uint32_t> colours;
  const engine::Image& image = frame.Value();
  for (int y = 0; y < image.Height(); y += 3) {
    for (int x = 0; x < image.Width(); x += 3) {
      engine::Color32 c = image.Get(x, y);
      colours.insert((c.r >> 4) << 8 | (c.g >> 4) << 4 | (c.b >> 4));
    }
  }
  EXPECT_GT(colours.size(), 40u) << "a blank or flat frame";
}

}  // namespace
}  // namespace quibbo
