// The result's ranking: the room's players in list order with their totals,
// ordered by points, highest first, by a stable sort, so equal points keep
// the list's order and every place is different; and the turn log's closing
// line. Pure functions but AppendResultLog (a file append). Main thread only.
#pragma once

#include <string>
#include <vector>

namespace quibbo {

struct ResultEntry {
  int actor = 0;
  std::string name;
  int points = 0;
};

struct ResultRanking {
  std::vector<int> rankPunID;  // actor numbers, index 0 is first place
  int myplace = 0;             // 1-based place of the local actor, 0 when not ranked

  // The rank index of `actor`, -1 when absent.
  int RankOf(int actor) const;
};

ResultRanking RankEntries(const std::vector<ResultEntry>& inListOrder, int localActor);

// {"result": true, "ranking": [actors, best first], "points": {"actor": total}}
std::string ResultLogLine(const std::vector<ResultEntry>& entries, const ResultRanking& ranking);
// Appends the line to the turn log when one is kept.
void AppendResultLog(const std::vector<ResultEntry>& entries, const ResultRanking& ranking);

}  // namespace quibbo
