// The write-ahead log is copied into the database while the storage is in
// use: the commits no longer do it themselves, so a checkpointer that never
// ran would leave every write in an ever longer log and the database file as
// it was created.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "server/backend/storage.h"
#include "support/temp_dir.h"

namespace server::backend {
namespace {

TEST(SqliteCheckpoint, TheLogReachesTheDatabaseFileWhileTheStorageIsOpen) {
  quibbo::testing::TempDir dir;
  const std::string path = dir.File("b.db");
  auto opened = OpenStorage("sqlite:" + path, dir.Path(), 2);
  ASSERT_TRUE(opened.Ok());
  auto& storage = **opened;
  auto databaseBytes = [&] { return std::filesystem::file_size(path); };
  auto before = databaseBytes();
  // About 25 MiB of records: more than the log holds before a checkpoint.
  nlohmann::json strokes = nlohmann::json::array();
  for (int w = 0; w < 600; ++w) strokes.push_back(1000000 + w);
  for (int i = 0; i < 5000; ++i) {
    StoredObject record{"Doodle", "d" + std::to_string(i), "owner", 1, 1, {{"dataList", strokes}}};
    ASSERT_TRUE(storage.Create(record).Ok()) << i;
  }
  // The checkpoint runs on a thread of its own: wait for it, generously.
  for (int i = 0; i < 600 && databaseBytes() < before + 8 * 1024 * 1024; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_GE(databaseBytes(), before + 8 * 1024 * 1024) << "the database file stayed at " << databaseBytes();
  // And everything is readable.
  auto last = storage.Get("Doodle", "d4999");
  ASSERT_TRUE(last.Ok());
  EXPECT_EQ(last->data["dataList"].size(), 600u);
}

}  // namespace
}  // namespace server::backend
