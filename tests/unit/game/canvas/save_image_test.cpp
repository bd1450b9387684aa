/*
 * Runs SaveTextureJpg in a temporary data folder. A call raises the stored SaveID by one, writes
 * the picture as QBDoodle<number>.jpg, removes the file numbered twenty lower and returns the JPEG
 * bytes. The tests look at both results, the files on disk and the counter read back through a
 * reset store.
 */
#include "game/canvas/save_image.h"

#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <filesystem>
#include <fstream>
#include <mutex>

#include "base/file_util.h"
#include "engine/device.h"
#include "engine/log.h"
#include "game/storage/kv_save_data.h"
#include "support/temp_dir.h"

namespace quibbo {
namespace {

namespace fs = std::filesystem;
using quibbo::testing::ScopedDataDir;
using quibbo::testing::TempDir;

// A fresh data folder with a fresh save store in it.
struct ExportFixture : ::testing::Test {
  // The order matters: dataDir needs the path of dir, and members are destroyed in reverse. The
  // constructor body resets the store once both exist, and the destructor body resets it while
  // both are still there.
  TempDir dir;
  ScopedDataDir dataDir{dir.Path()};
  ExportFixture() { KvSaveData::ResetForTesting(); }
  ~ExportFixture() override { KvSaveData::ResetForTesting(); }
  // The counter as a fresh store reads it back from the save file.
  int SavedId() {
    KvSaveData::ResetForTesting();
    return KvSaveData::GetInt("SaveID", 0);
  }
};

TEST_F(ExportFixture, WritesADecodableRgbJpegOfTheFullSize) {
  engine::Image canvas(96, 64, {255, 0, 0, 0});  // alpha 0 must not matter
  std::string bytes = SaveImage::SaveTextureJpg(canvas);
  ASSERT_GT(bytes.size(), 2u);
  EXPECT_EQ(SavedId(), 1);
  std::optional<std::string> file = base::ReadFile(dir.File("QBDoodle1.jpg"));
  ASSERT_TRUE(file.has_value());
  EXPECT_EQ(file->size(), bytes.size());

  tjhandle tj = tjInitDecompress();
  int w = 0, h = 0, sub = 0, space = 0;
  ASSERT_EQ(tjDecompressHeader3(tj, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), &w, &h,
                                &sub, &space),
            0);
  EXPECT_EQ(w, 96);
  EXPECT_EQ(h, 64);
  // Three bytes per pixel, sized from the header just read; the pitch of 0 below tells the decoder
  // that rows follow each other without padding.
  std::vector<unsigned char> rgb(static_cast<std::size_t>(w) * h * 3);
  ASSERT_EQ(tjDecompress2(tj, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), rgb.data(), w, 0,
                          h, TJPF_RGB, 0),
            0);
  tjDestroy(tj);
  // The pixel at row 32, column 48, in the middle. JPEG is lossy, so the red is checked against
  // limits and not for equality.
  EXPECT_GT(rgb[3 * (32 * 96 + 48)], 230);
  EXPECT_LT(rgb[3 * (32 * 96 + 48) + 1], 30);
}

TEST_F(ExportFixture, NumbersImagesAndKeepsTheTwentyNewest) {
  engine::Image canvas(16, 16, {10, 20, 30, 255});
  for (int n = 1; n <= 22; ++n) {
    SaveImage::SaveTextureJpg(canvas);
    EXPECT_TRUE(fs::exists(dir.File("QBDoodle" + std::to_string(n) + ".jpg"))) << "image " << n;
    // Image 21 pushes out 21 - 20 = 1, while image 2 has to last until 22 is written.
    if (n == 21) {
      EXPECT_FALSE(fs::exists(dir.File("QBDoodle1.jpg")));
      EXPECT_TRUE(fs::exists(dir.File("QBDoodle2.jpg")));
    }
  }
  EXPECT_EQ(SavedId(), 22);
  EXPECT_FALSE(fs::exists(dir.File("QBDoodle2.jpg")));
  int files = 0;
  // Only .jpg files are counted, as the save store keeps its own file in the folder.
  for (const auto& entry : fs::directory_iterator(dir.Path())) files += entry.path().extension() == ".jpg";
  EXPECT_EQ(files, 20);
}

TEST_F(ExportFixture, ContinuesFromTheStoredCounter) {
  KvSaveData::SetInt("SaveID", 41);
  // 41 + 1 makes the new image 42, and 42 - 20 = 22 is the one to go. Removal goes by the number
  // in the name, so even this planted file is deleted.
  std::ofstream(dir.File("QBDoodle22.jpg")) << "old";
  SaveImage::SaveTextureJpg(engine::Image(8, 8, {0, 0, 0, 255}));
  EXPECT_TRUE(fs::exists(dir.File("QBDoodle42.jpg")));
  EXPECT_FALSE(fs::exists(dir.File("QBDoodle22.jpg")));
}

TEST_F(ExportFixture, AFailedWriteIsLoggedAndTheCounterStillRises) {
  std::mutex mu;
  std::vector<std::string> errors;
  engine::SetLogSink([&](engine::LogLevel level, std::string_view line) {
    std::lock_guard lock(mu);
    if (level == engine::LogLevel::Error) errors.emplace_back(line);
  });
  fs::create_directory(dir.File("QBDoodle1.jpg"));  // a folder where the file must go
  // With something inside, the folder can be neither overwritten by a rename nor cleared by a
  // plain remove, so the write has to fail.
  fs::create_directory(dir.File("QBDoodle1.jpg") + "/keep");
  std::string bytes = SaveImage::SaveTextureJpg(engine::Image(8, 8, {0, 0, 0, 255}));
  // The sink holds references to mu and errors, so it is taken off before the assertions: a failed
  // ASSERT returns at once and would leave it pointing at dead locals.
  engine::SetLogSink({});
  EXPECT_FALSE(bytes.empty()) << "the bytes are still returned";
  // A failed write still uses up its number.
  EXPECT_EQ(SavedId(), 1);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("QBDoodle1.jpg"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace quibbo
