// Players and the server going away in the middle of a turn, end to end: the
// drawer leaves (the guessers are told and the match goes on), the master
// leaves (another player takes the room over and sets the next turn up), the
// server goes away (the error panel opens; its button leads to the title).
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
  static json WaitTurn() { return json::array({{{"wait_state", json::array({"draw", "quiz"})}, {"timeout", 120}}}); }
};

TEST_F(PlayLeaveTest, TheDrawerLeavesMidTurnAndTheMatchGoesOn) {
  // Whoever draws leaves after one stroke; the guessers wait for the notice, then for the next turn.
  json drawerLeaves = json::array({{{"wait", 4}},
                                   {{"drag", json::array({json::array({0.2, 0.2}), json::array({0.8, 0.8})})},
                                    {"seconds", 0.5}},
                                   {{"wait", 1}},
                                   {{"quit", true}}});
  json guesserWaits = json::array({{{"wait_text", kPainterDown}, {"timeout", 60}},
                                   {{"wait_state", "next_turn"}, {"timeout", 30}}});
  json script = scripts::Then(Enter(), WaitTurn());
  script.push_back({{"when", "draw"}, {"do", drawerLeaves}});
  script.push_back({{"when", "quiz"}, {"do", guesserWaits}});
  script = scripts::Then(script, WaitTurn());
  script.push_back({{"quit", true}});
  StartThree(script, script);
  for (auto& p : players) ExpectExit(*p, 0, 240s);
  PlayerRun* drawer = nullptr;
  std::vector<PlayerRun*> guessers;
  for (auto& p : players) {
    ExpectCleanRun(*p);
    if (p->Output().find("when \"draw\": in it") != std::string::npos) {
      drawer = p.get();
    } else {
      guessers.push_back(p.get());
    }
  }
  ASSERT_TRUE(drawer) << "nobody drew";
  ASSERT_EQ(guessers.size(), 2u);
  EXPECT_TRUE(drawer->Turns().empty()) << "the drawer left before its turn ended";
  // Both guessers logged the turn that was left, alike: same turn, same drawer, at most its one line.
  std::vector<json> first = guessers[0]->Turns(), second = guessers[1]->Turns();
  ASSERT_FALSE(first.empty() || second.empty());
  EXPECT_EQ(first[0]["turn"], second[0]["turn"]);
  EXPECT_EQ(first[0]["drawer"], second[0]["drawer"]);
  EXPECT_NE(first[0]["drawer"], first[0]["localActor"]);
  EXPECT_LE(first[0]["linesReceived"].size(), 1u);
  EXPECT_EQ(first[0]["linesReceived"], second[0]["linesReceived"]);
  EXPECT_TRUE(first[0]["guess"].is_null());
}

TEST_F(PlayLeaveTest, TheMasterLeavesMidTurnAndAnotherTakesTheRoomOver) {
  json masterLeaves = scripts::Then(Enter(), WaitTurn());
  masterLeaves = scripts::Then(masterLeaves, json::array({{{"wait", 5}}, {{"quit", true}}}));
  json others = scripts::Then(Enter(), WaitTurn());
  others.push_back({{"when", "draw"}, {"do", scripts::DrawTurn()}});
  others.push_back({{"when", "quiz"}, {"do", json::array({{{"wait", 8}}})}});
  others.push_back({{"when", "quiz"}, {"do", json::array({{{"answer", "correct"}, {"timeout", 5}}})}});
  others = scripts::Then(others, json::array({{{"wait_state", "next_turn"}, {"timeout", 120}}}));
  // The next turn needs a master to set it up.
  others = scripts::Then(others, WaitTurn());
  others = scripts::Then(others, json::array({{{"wait", 1}}, {{"quit", true}}}));
  StartThree(masterLeaves, others);
  for (auto& p : players) ExpectExit(*p, 0, 300s);
  // The turn the master left was ended by one of the two others as the new master.
  int newMasters = 0;
  for (std::size_t i = 1; i < players.size(); ++i) {
    ExpectCleanRun(*players[i]);
    std::vector<json> turns = players[i]->Turns();
    ASSERT_FALSE(turns.empty()) << players[i]->name << " logged no turn";
    if (turns.back().value("master", false)) ++newMasters;
  }
  EXPECT_EQ(newMasters, 1) << "exactly one of the two took the room over";
}

TEST_F(PlayLeaveTest, TheServerGoesAwayTheErrorPanelLeadsToTheTitle) {
  json script = scripts::Then(Enter(), WaitTurn());
  script = scripts::Then(script, json::array({{{"tap", "ButtonNext"}, {"timeout", 60}},
                                              {{"wait_scene", "SceneTitle"}, {"timeout", 30}},
                                              {{"quit", true}}}));
  PlayerRun& first = Start("あおい", "online", scripts::Text(script));
  ASSERT_TRUE(first.game->WaitForOutput({"script: line 2 "}, 60s));
  PlayerRun& second = Start("ぶんた", "online", scripts::Text(script));
  // Both in the turn: the server goes away.
  ASSERT_TRUE(first.game->WaitForOutput({"script: line 3 tap"}, 120s));
  ASSERT_TRUE(second.game->WaitForOutput({"script: line 3 tap"}, 120s));
  server->Kill();
  for (PlayerRun* p : {&first, &second}) ExpectExit(*p, 0, 120s);
}

}  // namespace
}  // namespace quibbo::e2e
