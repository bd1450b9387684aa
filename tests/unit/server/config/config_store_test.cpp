/*
 * Runs a config store over a JSON file in a temporary directory and rewrites that file under it,
 * to check what the store serves after good, broken and missing versions. An edit is noticed when
 * Current() is called, so the tests load once at most and then just read. A snapshot taken earlier
 * keeps its own tag after a newer one replaces it.
 */
#include "server/config/config_store.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/config_file.h"
#include "support/temp_dir.h"

namespace server::config {
namespace {

using quibbo::testing::RewriteKeepingStamp;
constexpr auto Write = quibbo::testing::WriteConfigFile;

struct StoreFixture : ::testing::Test {
  quibbo::testing::TempDir dir;
  std::string path = dir.File("remote-config.json");
  std::vector<std::string> lines;
  // Declared after path and lines because members are built in order: the store takes path, and
  // its log callback appends to lines.
  ConfigStore store{path, [this](LogLevel, std::string_view line) { lines.emplace_back(line); }};

  std::int64_t TimeLimit() {
    auto snapshot = store.Current();
    return snapshot ? snapshot->values.at("TimeLimit").AsLong() : -1;
  }
};

TEST_F(StoreFixture, PicksUpAnEditedFileAndChangesTheTag) {
  Write(path, R"({"TimeLimit": 60})");
  ASSERT_TRUE(store.Load().Ok());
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
  ASSERT_TRUE(store.Load().Ok());
  lines.clear();
  Write(path, R"({"TimeLimit": 90,)");
  EXPECT_EQ(TimeLimit(), 60);
  // This read meets the same broken file again and must not log a second line.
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
  ASSERT_TRUE(store.Load().Ok());
  // 60 and 70 give texts of equal length, so with the time kept as well only a requested reload
  // can find the change.
  ASSERT_TRUE(RewriteKeepingStamp(path, R"({"TimeLimit": 70})"));

  EXPECT_EQ(TimeLimit(), 60);  // nothing tells the store the file changed
  store.RequestReload();
  EXPECT_EQ(TimeLimit(), 70);
}

TEST_F(StoreFixture, FirstLoadOfABadFileFails) {
  Write(path, R"({"Flag": true})");
  EXPECT_NE(store.Load().Message().find("\"Flag\""), std::string::npos);
  EXPECT_EQ(store.Current(), nullptr);
}

}  // namespace
}  // namespace server::config
