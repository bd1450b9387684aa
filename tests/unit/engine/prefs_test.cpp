/*
 * Checks that saved strings, non-ASCII keys included, survive a reload from disk, and that a
 * broken file is set aside.
 */
#include "engine/prefs.h"

#include <gtest/gtest.h>

#include <fstream>

#include "base/file_util.h"
#include "support/temp_dir.h"

namespace engine {
namespace {

using quibbo::testing::TempDir;

TEST(Prefs, RoundTripThroughFile) {
  TempDir dir;
  {
    // This object is gone before the second one opens the file, so the values read later come from
    // disk.
    Prefs prefs(dir.File("prefs.json"));
    EXPECT_FALSE(prefs.HasKey("id"));
    prefs.SetString("id", "0123456789abcdef0123456789abcdef");
    prefs.SetString("名前", "ねこ");
    ASSERT_TRUE(prefs.Save());
  }
  Prefs again(dir.File("prefs.json"));
  EXPECT_EQ(again.GetString("id"), "0123456789abcdef0123456789abcdef");
  EXPECT_EQ(again.GetString("名前"), "ねこ");
  EXPECT_EQ(again.GetString("missing", "def"), "def");
}

TEST(Prefs, BrokenFileIsMovedAsideAndStartsEmpty) {
  TempDir dir;
  // The temporary stream closes at the end of this statement, so the text is written before Prefs
  // reads it.
  std::ofstream(dir.File("prefs.json")) << "{not json";
  Prefs prefs(dir.File("prefs.json"));
  EXPECT_FALSE(prefs.HasKey("id"));
  EXPECT_TRUE(base::ReadFile(dir.File("prefs.json.broken")).has_value());
}

}  // namespace
}  // namespace engine
