/*
 * Checks atomic writing and plain reading on real folders: what a successful write leaves behind,
 * what a failed one keeps, who may open the result, and how a missing file differs from an empty
 * one. The temporary is expected next to the target, under the same name with ".tmp" added.
 */
#include "base/file_util.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace base {
namespace {

using quibbo::testing::TempDir;

TEST(FileUtil, AtomicWriteReplacesAndLeavesNoTemporary) {
  TempDir dir;
  std::string path = dir.File("f");
  ASSERT_TRUE(WriteFileAtomic(path, "old").Ok());
  ASSERT_TRUE(WriteFileAtomic(path, "new").Ok());
  EXPECT_EQ(*ReadFile(path), "new");
  EXPECT_FALSE(ReadFile(path + ".tmp").has_value());
  // The parent folder does not exist, so the write fails at the temporary, and the message has to
  // name that path.
  Status missing = WriteFileAtomic(dir.File("no/such/folder/f"), "x");
  ASSERT_FALSE(missing.Ok());
  EXPECT_EQ(missing.Error().code, kIoError);
  EXPECT_NE(missing.Error().message.find("no/such/folder/f.tmp"), std::string::npos) << missing.Error().message;
}

TEST(FileUtil, FailedReplaceKeepsTheOldFileAndRemovesTheTemporary) {
  TempDir dir;
  // A folder where the file should be: the rename fails after the temporary is written.
  std::string path = dir.File("taken");
  std::filesystem::create_directories(path + "/inside");
  Status written = WriteFileAtomic(path, "bytes");
  ASSERT_FALSE(written.Ok());
  EXPECT_NE(written.Error().message.find("cannot replace"), std::string::npos) << written.Error().message;
  EXPECT_TRUE(std::filesystem::is_directory(path + "/inside"));
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST(FileUtil, WrittenFileIsOwnerOnly) {
  TempDir dir;
  ASSERT_TRUE(WriteFileAtomic(dir.File("f"), "secret").Ok());
  auto perms = std::filesystem::status(dir.File("f")).permissions();
  // The mask ignores the owner's bits: mode 0600 passes, while 0640 leaves group read set and
  // fails.
  EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
            std::filesystem::perms::none);
}

TEST(FileUtil, ReadFileOfMissingPathIsNone) {
  TempDir dir;
  EXPECT_FALSE(ReadFile(dir.File("absent")).has_value());
  ASSERT_TRUE(WriteFileAtomic(dir.File("empty"), "").Ok());
  // An optional without a value is not equal to an empty string, so this also proves that the
  // empty file was found.
  EXPECT_EQ(ReadFile(dir.File("empty")), std::string());
}

}  // namespace
}  // namespace base
