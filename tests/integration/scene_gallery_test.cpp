// The gallery scene rendered headless through the real quibbo program: the
// screenshot is written at the asked size and shows the scene, not a blank or
// flat frame; bad requests fail loudly.
#include <gtest/gtest.h>

#include <set>

#include "support/png_reader.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace quibbo {
namespace {

// Runs the quibbo program headless and judges it by its exit code, its error output and the PNG it
// leaves behind. GalleryArgs builds the command line for the runs that ask for a picture, so the
// good runs and the unwritable one differ only in scale and target path. The first test samples
// the pixels of each picture, and the second checks that requests which cannot be met end with a
// nonzero code.
std::vector<std::string> GalleryArgs(const testing::TempDir& dir, const std::string& shot, const char* scale) {
  return {"--headless", "--scene",      "SceneGallery", "--frames",   "45",      "--window-scale",
          scale,        "--screenshot", shot,           "--data-dir", dir.Path()};
}

TEST(SceneGallery, RendersHeadlessToANonBlankScreenshot) {
  struct Case {
    const char* scale;
    // Both sizes come from one 900 by 1400 window: 0.3 of it is 270 by 420.
    int width, height;
  } cases[] = {{"0.5", 450, 700}, {"0.3", 270, 420}};
  for (const Case& c : cases) {
    testing::TempDir dir;
    std::string shot = dir.File("gallery.png");
    testing::ProgramResult run = testing::RunProgram(QUIBBO_BIN, GalleryArgs(dir, shot, c.scale));
    ASSERT_EQ(run.exitCode, 0) << "scale " << c.scale << "\n" << run.err << run.out;
    auto image = testing::ReadPng(shot);
    ASSERT_TRUE(image.has_value()) << "scale " << c.scale;
    EXPECT_EQ(image->Width(), c.width);
    EXPECT_EQ(image->Height(), c.height);

    std::set<int> colours;
    int paper = 0, samples = 0;
    for (int y = 0; y < image->Height(); y += 2) {
      for (int x = 0; x < image->Width(); x += 2) {
        engine::Color32 p = image->Get(x, y);
        // Keeps four bits per channel so that near-equal shades count once: (250, 240, 230)
        // becomes 15, 15, 14, key 4094.
        colours.insert((p.r >> 4) << 8 | (p.g >> 4) << 4 | (p.b >> 4));
        ++samples;
        // The upper bound on blue keeps pure white from counting as paper.
        if (p.r > 240 && p.g > 235 && p.b > 220 && p.b < 245) ++paper;
      }
    }
    EXPECT_GT(colours.size(), 60u) << "scale " << c.scale << ": a blank or flat frame";
    // Warm paper shows at the margins, but the scene covers most of it.
    EXPECT_GT(paper, samples / 50) << "scale " << c.scale;
    // At scale 0.5 there are 225 * 350 = 78750 samples, so paper must lie above 1575 and below
    // 39375.
    EXPECT_LT(paper, samples / 2) << "scale " << c.scale;
    engine::Color32 corner = image->Get(2, 2);
    EXPECT_GT(corner.r, 235) << "scale " << c.scale << ": top-left is paper";
    EXPECT_LT(corner.b, corner.r) << "scale " << c.scale << ": warm, not grey";
  }
}

TEST(SceneGallery, BadSceneOrScreenshotPathFails) {
  testing::TempDir dir;
  testing::ProgramResult unknown = testing::RunProgram(QUIBBO_BIN, {"--headless", "--scene", "SceneNoSuch",
                                                                    "--frames", "3", "--data-dir", dir.Path()});
  EXPECT_NE(unknown.exitCode, 0);
  // These folders do not exist in the fresh directory, so the picture has nowhere to go.
  testing::ProgramResult unwritable = testing::RunProgram(QUIBBO_BIN,
                                                          GalleryArgs(dir, dir.File("no/such/folder/shot.png"),
                                                                      "0.5"));
  EXPECT_NE(unwritable.exitCode, 0);
  EXPECT_NE(unwritable.err.find("screenshot"), std::string::npos) << unwritable.err;
  testing::ProgramResult badScale = testing::RunProgram(QUIBBO_BIN, {"--headless", "--window-scale", "0"});
  EXPECT_NE(badScale.exitCode, 0);
}

}  // namespace
}  // namespace quibbo
