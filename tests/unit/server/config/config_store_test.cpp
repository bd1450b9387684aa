#include "server/config/config_store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <vector>

#include "support/temp_dir.h"

namespace server::config {
namespace {

void Write(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

struct StoreFixture : ::testing::Test {
  quibbo::testing::TempDir dir;
  std::string path = dir.File("remote-config.json");
  std::vector<std::string> lines;
  ConfigStore store{path, [this](std::string_view line) { lines.emplace_back(line); }};

  std::int64_t TimeLimit() {
    auto snapshot = store.Current();
    return snapshot ? snapshot->values.at("TimeLimit").AsLong() : -1;
  }
};

TEST_F(StoreFixture, PicksUpAnEditedFileAndChangesTheTag) {
  Write(path, R"({"TimeLimit": 60})");
  ASSERT_EQ(store.Load(), "");
  auto first = store.Current();
  EXPECT_EQ(TimeLimit(), 60);
  Write(path, R"({"TimeLimit": 90, "MaxTurn": 10})");
  auto second = store.Current();
  EXPECT_EQ(TimeLimit(), 90);
  EXPECT_NE(first->etag, second->etag);
  EXPECT_EQ(first->etag, ContentTag(R"({"TimeLimit": 60})"));
  EXPECT_NE(second->body.find("\"MaxTurn\""), std::string::npos);
}

TEST_F(StoreFixture, BrokenOrMissingFileKeepsTheLastGoodValuesAndLogsOnce) {
  Write(path, R"({"TimeLimit": 60})");
  ASSERT_EQ(store.Load(), "");
  lines.clear();
  Write(path, R"({"TimeLimit": 90,)");
  EXPECT_EQ(TimeLimit(), 60);
  EXPECT_EQ(TimeLimit(), 60);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("refused"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("last good values"), std::string::npos) << lines[0];

  std::remove(path.c_str());
  EXPECT_EQ(TimeLimit(), 60);
  Write(path, R"({"TimeLimit": 120})");
  EXPECT_EQ(TimeLimit(), 120);
}

TEST_F(StoreFixture, ReloadRequestSeesAnEditThatKeptTimeAndSize) {
  Write(path, R"({"TimeLimit": 60})");
  ASSERT_EQ(store.Load(), "");
  struct stat before {};
  ASSERT_EQ(::stat(path.c_str(), &before), 0);
  Write(path, R"({"TimeLimit": 70})");
  const timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);

  EXPECT_EQ(TimeLimit(), 60);  // nothing tells the store the file changed
  store.RequestReload();
  EXPECT_EQ(TimeLimit(), 70);
}

TEST_F(StoreFixture, FirstLoadOfABadFileFails) {
  Write(path, R"({"Flag": true})");
  EXPECT_NE(store.Load().find("\"Flag\""), std::string::npos);
  EXPECT_EQ(store.Current(), nullptr);
}

}  // namespace
}  // namespace server::config
