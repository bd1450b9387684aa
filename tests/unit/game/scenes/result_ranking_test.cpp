// The result's ranking: highest points first, equal points in the room's list
// order, every place different; and the turn log's closing line.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/scenes/result_ranking.h"

namespace quibbo {
namespace {

TEST(ResultRanking, OrdersByPointsAndKeepsListOrderForEqualPoints) {
  struct Case {
    const char* what;
    std::vector<ResultEntry> entries;
    // An id that no entry holds gives place 0, as the row with 9 checks.
    int local;
    std::vector<int> ranking;
    int myplace;
  };
  // Places count from 1 and a tie still takes two of them. In the second row 9 points lead, ids 1
  // and 3 share 3 points and stay in list order, so id 3 is third and id 4 comes last.
  const Case cases[] = {
      {"two equal: the earlier in the list is first", {{1, "a", 5}, {2, "b", 5}}, 2, {1, 2}, 2},
      {"equal in the middle", {{1, "a", 3}, {2, "b", 9}, {3, "c", 3}, {4, "d", 1}}, 3, {2, 1, 3, 4}, 3},
      {"all equal", {{2, "a", 0}, {5, "b", 0}, {7, "c", 0}}, 7, {2, 5, 7}, 3},
      {"the local player not in the room list", {{1, "a", 2}, {3, "b", 4}}, 9, {3, 1}, 0},
      {"alone", {{4, "a", 6}}, 4, {4}, 1},
  };
  for (const Case& c : cases) {
    ResultRanking r = RankEntries(c.entries, c.local);
    EXPECT_EQ(r.rankPunID, c.ranking) << c.what;
    EXPECT_EQ(r.myplace, c.myplace) << c.what;
  }
}

TEST(ResultRanking, LogLineHoldsTheRankingAndEveryTotal) {
  std::vector<ResultEntry> entries{{1, "a", 7}, {2, "b", 12}, {3, "c", 7}};
  // Parsed and compared as JSON, so spacing and key order in the line don't count. The keys of
  // points are the ids as strings.
  auto line = nlohmann::json::parse(ResultLogLine(entries, RankEntries(entries, 1)));
  EXPECT_EQ(line["result"], true);
  EXPECT_EQ(line["ranking"], nlohmann::json({2, 1, 3}));
  EXPECT_EQ(line["points"], nlohmann::json({{"1", 7}, {"2", 12}, {"3", 7}}));
}

}  // namespace
}  // namespace quibbo
