// The turn log: one JSON line per turn, appended, every field readable back.
#include "game/match/turn_log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "support/temp_dir.h"

namespace quibbo {
namespace {

TEST(TurnLog, AppendsOneReadableLinePerTurn) {
  testing::TempDir dir;
  std::string path = dir.Path() + "/turns.jsonl";
  TurnLog::SetPath(path);
  TurnRecord first;
  first.turn = 7;
  first.round = 2;
  first.mode = "Online";
  first.localActor = 3;
  first.drawer = 1;
  first.seed = -5;
  first.prevThemeID = 4;
  first.answers = {"いぬ", "ねこ", "うし", "とり"};
  first.linesSent = {{1023 << 22, 5}, {-1}};
  first.guess = "ねこ";
  first.points = {{1, 3}, {3, 0}};
  TurnRecord second;
  second.turn = 8;
  // A text that is not UTF-8 (a peer's odd data) still gives a line.
  second.theme = std::string("\xff\xfe", 2);
  ASSERT_TRUE(TurnLog::Append(first));
  ASSERT_TRUE(TurnLog::Append(second));
  TurnLog::SetPath("");
  EXPECT_FALSE(TurnLog::Append(first)) << "off without a path";

  std::ifstream in(path);
  std::string line;
  std::vector<nlohmann::json> lines;
  while (std::getline(in, line)) lines.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(lines.size(), 2u);
  const nlohmann::json& j = lines[0];
  EXPECT_EQ(j["turn"], 7);
  EXPECT_EQ(j["seed"], -5);
  EXPECT_EQ(j["prevThemeID"], 4);
  EXPECT_EQ(j["answers"][1], "ねこ");
  EXPECT_EQ(j["linesSent"][0][0], 1023 << 22);
  EXPECT_EQ(j["guess"], "ねこ");
  EXPECT_EQ(j["points"]["1"], 3);
  EXPECT_TRUE(lines[1]["guess"].is_null());
  EXPECT_TRUE(lines[1]["prevThemeID"].is_null());
  EXPECT_EQ(lines[1]["turn"], 8);
}

}  // namespace
}  // namespace quibbo
