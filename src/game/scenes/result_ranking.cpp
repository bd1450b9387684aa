/*
 * Turns the players' totals into an ordered ranking and writes that ranking as one JSON line at
 * the end of the turn log.
 */
#include "game/scenes/result_ranking.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "game/match/turn_log.h"

namespace quibbo {

int ResultRanking::RankOf(int actor) const {
  auto it = std::find(rankPunID.begin(), rankPunID.end(), actor);
  return it == rankPunID.end() ? -1 : static_cast<int>(it - rankPunID.begin());
}

ResultRanking RankEntries(const std::vector<ResultEntry>& inListOrder, int localActor) {
  std::vector<ResultEntry> sorted = inListOrder;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const ResultEntry& a, const ResultEntry& b) { return a.points > b.points; });
  ResultRanking ranking;
  for (const ResultEntry& e : sorted) ranking.rankPunID.push_back(e.actor);
  // An absent actor gives -1 + 1 = 0. If actors 1, 2 and 3 have 100, 300 and 100 points, the order
  // is 2, 1, 3 and local actor 3 gets place 3.
  ranking.myplace = ranking.RankOf(localActor) + 1;
  return ranking;
}

std::string ResultLogLine(const std::vector<ResultEntry>& entries, const ResultRanking& ranking) {
  nlohmann::json points = nlohmann::json::object();
  // JSON object keys must be strings. Should an actor appear twice, the later total replaces the
  // earlier.
  for (const ResultEntry& e : entries) points[std::to_string(e.actor)] = e.points;
  nlohmann::json line = {{"result", true}, {"ranking", ranking.rankPunID}, {"points", points}};
  return line.dump();
}

void AppendResultLog(const std::vector<ResultEntry>& entries, const ResultRanking& ranking) {
  if (!TurnLog::Enabled()) return;
  std::ofstream out(TurnLog::Path(), std::ios::app | std::ios::binary);
  out << ResultLogLine(entries, ranking) << '\n';
  // A failed open also leaves the stream in a failed state, so this check reports it too.
  if (!out) engine::LogError("turn log: cannot write " + TurnLog::Path());
}

}  // namespace quibbo
