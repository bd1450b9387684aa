// Three real games play a whole online match on one real server, driven by
// scripts: every turn in whatever role the match gives, until the result
// scene shows, then back to the title through the result's quit and its
// interstitial. Every device must rank the players alike, and each total must
// be what that device logged as earned in the counted rounds.
#include <gtest/gtest.h>

#include <map>

#include "play_fixture.h"

namespace quibbo::e2e {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;


class MatchResultTest : public PlayFixture {
 protected:
  // Turns are short, so a turn that stalls still ends soon; everyone answers in a few seconds anyway.
  void EditConfig(json& config) override {
    PlayFixture::EditConfig(config);
    config["TimeLimit"] = 25;
    config["TimeLimitAlone"] = 25;
  }

  // Five strokes and the finish when drawing, the right answer when guessing, every turn until the
  // match's result; then its quit, which passes through the interstitial on the way to the title.
  static json WholeMatch() {
    // Five lines: the finish button refuses fewer.
    json draw = json::array({{{"tap", "PanelMessage"}, {"timeout", 30}}});
    for (int i = 0; i < 5; ++i) {
      double y = 0.2 + 0.15 * i;
      draw.push_back({{"drag", {{0.2, y}, {0.5, y + 0.05}, {0.8, y}}}, {"seconds", 0.3}});
    }
    draw.push_back({{"finish", true}});
    json turn = json::array({{{"wait_state", {"draw", "quiz"}}, {"timeout", 120}},
                             {{"when", "draw"}, {"do", draw}},
                             {{"when", "quiz"}, {"do", scripts::GuessTurn("correct")}},
                             {{"wait_state", "next_turn"}, {"timeout", 60}}});
    return json::array({{{"wait_scene", "ScenePlay"}, {"timeout", 60}},
                        {{"repeat", 40}, {"until_scene", "SceneResult"}, {"do", turn}},
                        {{"wait_scene", "SceneResult"}, {"timeout", 60}},
                        {{"wait", 4}},
                        {{"result", "quit"}, {"timeout", 20}},
                        {{"wait_scene", "SceneTitle"}, {"timeout", 60}},
                        {{"quit", true}}});
  }

  // The result line of a player's turn log (null when none).
  static json ResultLine(const PlayerRun& player) {
    for (const json& line : player.Turns()) {
      if (line.value("result", false)) return line;
    }
    return json();
  }
};

TEST_F(MatchResultTest, ThreePlayersFinishAMatchAndEveryDeviceRanksThemAlike) {
  PlayerRun& first = Start("あおい", "online", scripts::Text(WholeMatch()));
  // The first one in makes the room and is its master.
  ASSERT_TRUE(first.game->WaitForOutput({"script: line 2 repeat"}, 60s));
  Start("ぶんた", "online", scripts::Text(WholeMatch()));
  Start("ちかこ", "online", scripts::Text(WholeMatch()));
  for (const auto& p : players) ExpectExit(*p, 0, 280s);
  for (const auto& p : players) ExpectCleanRun(*p);

  json agreed;
  for (const auto& p : players) {
    json result = ResultLine(*p);
    ASSERT_TRUE(result.is_object()) << p->name << " logged no result";
    if (agreed.is_null()) agreed = result;
    EXPECT_EQ(result["ranking"], agreed["ranking"]) << p->name << " ranks otherwise: " << result.dump();
    EXPECT_EQ(result["points"], agreed["points"]) << p->name << " counts otherwise: " << result.dump();
  }
  ASSERT_EQ(agreed["ranking"].size(), 3u) << agreed.dump();
  // Best first; equal totals keep the room's order, which is the order the players came in.
  const json& ranking = agreed["ranking"];
  for (std::size_t i = 1; i < ranking.size(); ++i) {
    int before = agreed["points"].value(ranking[i - 1].dump(), -1);
    int after = agreed["points"].value(ranking[i].dump(), -1);
    EXPECT_TRUE(before > after || (before == after && ranking[i - 1] < ranking[i])) << agreed.dump();
  }

  // Every device played the counted rounds to the last, and its total is what it earned in them.
  for (const auto& p : players) {
    int earned = 0, lastRound = 0, actor = 0;
    for (const json& t : p->Turns()) {
      if (t.value("result", false)) continue;
      actor = t.value("localActor", 0);
      lastRound = std::max(lastRound, t.value("round", 0));
      if (t.value("round", 0) >= 1) earned += t.value("earned", 0);
    }
    EXPECT_EQ(lastRound, kFinalRound) << p->name;
    EXPECT_EQ(agreed["points"].value(std::to_string(actor), -1), earned)
        << p->name << " (actor " << actor << ") earned otherwise than its total";
  }
}

}  // namespace
}  // namespace quibbo::e2e
