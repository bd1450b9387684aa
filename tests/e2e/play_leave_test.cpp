// Players and the server going away in the middle of a turn, end to end: the
// drawer leaves (the guessers are told and the match goes on), the master
// leaves (another player takes the room over and sets the next turn up), the
// server goes away (the error panels open; their buttons lead back to the title).
#include <gtest/gtest.h>

#include "play_fixture.h"

namespace quibbo::e2e {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

constexpr const char* kPainterDown = "絵をかく人のネットが切れました";

class PlayLeaveTest : public PlayFixture {
 protected:
  // The first player makes the room (and is its master); the two others join it.
  void StartThree(const json& firstScript, const json& othersScript) {
    PlayerRun& first = Start("あおい", "online", scripts::Text(firstScript));
    ASSERT_TRUE(first.game->WaitForOutput({"script: line 2 "}, 60s));
    Start("ぶんた", "online", scripts::Text(othersScript));
    Start("ちかこ", "online", scripts::Text(othersScript));
  }

  static json Enter() { return json::array({{{"wait_scene", "ScenePlay"}, {"timeout", 60}}}); }
  static json WaitTurn() {
    return json::array({{{"wait_state", json::array({"draw", "quiz"})}, {"timeout", 120}}});
  }
};

TEST_F(PlayLeaveTest, TheDrawerLeavesMidTurnAndTheMatchGoesOn) {
  // A first turn played through (the master draws it), then whoever draws the second leaves after one
  // stroke; the guessers wait for the notice, then for the third turn.
  json drawerLeaves = json::array(
      {{{"tap", "PanelMessage"}, {"timeout", 30}},
       {{"drag", json::array({json::array({0.2, 0.2}), json::array({0.8, 0.8})})}, {"seconds", 0.5}},
       {{"wait", 1}},
       {{"quit", true}}});
  json guesserWaits = json::array(
      {{{"wait_text", kPainterDown}, {"timeout", 60}}, {{"wait_state", "next_turn"}, {"timeout", 30}}});
  json script = scripts::Then(scripts::PlayTurns(1, "correct"), WaitTurn());
  script.push_back({{"when", "draw"}, {"do", drawerLeaves}});
  script.push_back({{"when", "quiz"}, {"do", guesserWaits}});
  script = scripts::Then(script, WaitTurn());
  script.push_back({{"quit", true}});
  StartThree(script, script);
  for (auto& p : players) ExpectExit(*p, 0, 300s);
  PlayerRun* drawer = nullptr;
  std::vector<PlayerRun*> guessers;
  for (auto& p : players) {
    ExpectCleanRun(*p);
    // The second turn's "when" (line 4) is the one that tells the roles apart.
    if (p->Output().find("line 4 when \"draw\": in it") != std::string::npos) {
      drawer = p.get();
    } else {
      guessers.push_back(p.get());
    }
  }
  ASSERT_TRUE(drawer) << "nobody drew the second turn";
  ASSERT_EQ(guessers.size(), 2u);
  // The leaver logged the first turn, so its actor number is known.
  std::vector<json> played = drawer->Turns();
  ASSERT_EQ(played.size(), 1u) << "the drawer logged the first turn only";
  int leaver = played[0].value("localActor", -1);
  auto turnDrawnBy = [&](const PlayerRun& p) {
    for (const json& t : p.Turns()) {
      if (t.value("drawer", 0) == leaver) return t;
    }
    return json();
  };
  // Both guessers logged the turn that was left alike: same turn, at most its one line, no guess.
  json left = turnDrawnBy(*guessers[0]), other = turnDrawnBy(*guessers[1]);
  ASSERT_TRUE(left.is_object() && other.is_object()) << "a guesser did not log the turn that was left";
  EXPECT_EQ(left["turn"], other["turn"]);
  EXPECT_LE(left["linesReceived"].size(), 1u);
  EXPECT_EQ(left["linesReceived"], other["linesReceived"]);
  EXPECT_TRUE(left["guess"].is_null());
  EXPECT_TRUE(other["guess"].is_null());
}

TEST_F(PlayLeaveTest, TheMasterLeavesMidTurnAndAnotherTakesTheRoomOver) {
  // The master draws the first turn and leaves while guessing the second; the two others play the
  // second and a third, which needs a new master to set it up, and stay until it has been logged.
  json masterLeaves = scripts::Then(scripts::PlayTurns(1, "correct"), WaitTurn());
  masterLeaves = scripts::Then(masterLeaves, json::array({{{"wait", 2}}, {{"quit", true}}}));
  json turn = json::array({{{"when", "draw"}, {"do", scripts::DrawTurn()}},
                           {{"when", "quiz"}, {"do", json::array({{{"wait", 5}}})}},
                           {{"when", "quiz"}, {"do", json::array({{{"answer", "correct"}, {"timeout", 5}}})}},
                           {{"wait_state", "next_turn"}, {"timeout", 120}}});
  json others = scripts::Then(scripts::PlayTurns(1, "correct"), WaitTurn());
  others = scripts::Then(others, turn);
  others = scripts::Then(others, WaitTurn());
  others = scripts::Then(others, turn);
  // The turn is logged when its after-time ends.
  others = scripts::Then(others, json::array({{{"wait", 14}}, {{"quit", true}}}));
  StartThree(masterLeaves, others);
  for (auto& p : players) ExpectExit(*p, 0, 300s);
  std::vector<json> leaver = players[0]->Turns();
  ASSERT_FALSE(leaver.empty());
  EXPECT_TRUE(leaver.back().value("master", false)) << "the first one in was the master";
  // The third turn, after the master left: both logged it, exactly one of them as its master.
  std::vector<json> b = players[1]->Turns(), c = players[2]->Turns();
  ASSERT_FALSE(b.empty() || c.empty());
  EXPECT_EQ(b.back()["turn"], c.back()["turn"]);
  EXPECT_GT(b.back().value("turn", 0), leaver.back().value("turn", 0) + 1);
  EXPECT_NE(b.back().value("master", false), c.back().value("master", false)) << "exactly one took the room over";
  EXPECT_EQ(b.back()["points"].size(), 2u) << "the leaver is gone from the room";
  for (std::size_t i = 1; i < players.size(); ++i) ExpectCleanRun(*players[i]);
}

TEST_F(PlayLeaveTest, TheServerGoesAwayAndTheErrorPanelsLeadBackToTheTitle) {
  // A backend request on its way when the server went away opens its own retry panel, over or under
  // the room's, and its retry fails for as long as the server is away. Each tap takes the panel on
  // top, until the room's leads to the title.
  json untilTitle = {{"repeat", 200},
                     {"until_scene", "SceneTitle"},
                     {"do", json::array({{{"tap", "ButtonNext"}, {"timeout", 60}}, {{"wait", 0.5}}})}};
  json script = scripts::Then(Enter(), WaitTurn());
  script = scripts::Then(script,
                         json::array(
                             {untilTitle, {{"wait_scene", "SceneTitle"}, {"timeout", 30}}, {{"quit", true}}}));
  PlayerRun& first = Start("あおい", "online", scripts::Text(script));
  ASSERT_TRUE(first.game->WaitForOutput({"script: line 2 "}, 60s));
  PlayerRun& second = Start("ぶんた", "online", scripts::Text(script));
  // Both in the turn: the server goes away, and comes back once both have seen the room go.
  ASSERT_TRUE(first.game->WaitForOutput({"script: line 3 tap"}, 120s));
  ASSERT_TRUE(second.game->WaitForOutput({"script: line 3 tap"}, 120s));
  server->Kill();
  for (PlayerRun* p : {&first, &second}) {
    ASSERT_TRUE(p->game->WaitForOutput({"disconnected from the room service: ConnectionLost"}, 120s));
  }
  ASSERT_TRUE(server->Restart());
  for (PlayerRun* p : {&first, &second}) ExpectExit(*p, 0, 120s);
}

}  // namespace
}  // namespace quibbo::e2e
