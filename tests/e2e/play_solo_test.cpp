// A player alone, end to end: a free drawing named in kana and published to
// the backend, and a master alone in an online room, who first guesses that
// recorded doodle (its artist standing in as a bot player) and then draws.
#include <gtest/gtest.h>

#include "play_fixture.h"

namespace quibbo::e2e {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

constexpr const char* kTitle = "ねこのえ";

class PlaySoloTest : public PlayFixture {
 protected:
  std::pair<json, json> Publish(const std::string& name) { return PublishFreeDrawing(name, kTitle); }
};

TEST_F(PlaySoloTest, AFreeDrawingNamedInKanaIsPublished) {
  auto [turn, doodle] = Publish("えかき");
  ASSERT_TRUE(doodle.is_object());
  EXPECT_EQ(doodle.value("theme", "?"), "");
  EXPECT_EQ(doodle.value("artistName", ""), "えかき");
  EXPECT_GE(turn.value("linesSent", json::array()).size(), 10u) << turn.dump();
  EXPECT_EQ(doodle["dataList"].get<std::vector<std::int64_t>>(), Flatten(turn["linesSent"]));
  json artist = ArtistNamed("えかき");
  EXPECT_EQ(artist.value("draws", 0), 1) << artist.dump();
  EXPECT_EQ(doodle.value("artistID", ""), artist.value("objectId", "-"));
}

TEST_F(PlaySoloTest, AMasterAloneGuessesARecordedDoodleAndThenDraws) {
  auto [published, doodle] = Publish("えかき");
  ASSERT_TRUE(doodle.is_object());
  json lone = json::array(
      {{{"wait_scene", "ScenePlay"}, {"timeout", 60}}, {{"wait_state", "quiz"}, {"timeout", 90}}});
  lone = scripts::Then(lone, scripts::GuessTurn("correct"));
  lone = scripts::Then(lone, json::array({{{"wait_state", "next_turn"}, {"timeout", 60}},
                                          {{"wait_state", "draw"}, {"timeout", 90}}}));
  lone = scripts::Then(lone, scripts::DrawTurn());
  // The drawing turn is logged when the after-time is over.
  lone = scripts::Then(lone,
                       json::array(
                           {{{"wait_state", "next_turn"}, {"timeout", 60}}, {{"wait", 15}}, {{"quit", true}}}));
  PlayerRun& master = Start("ひとり", "online", scripts::Text(lone));
  ExpectExit(master, 0, 300s);
  // A free drawing's title is no theme of the list: the answers are derived around it, with a warning.
  ExpectCleanRun(master, {"RandomAnswers() tid<0"});
  std::vector<json> turns = master.Turns();
  ASSERT_GE(turns.size(), 2u) << "two turns: the recorded doodle, then the drawing";
  const json& quiz = turns[0];
  const json& draw = turns[1];
  EXPECT_TRUE(quiz.value("master", false));
  EXPECT_EQ(quiz.value("drawer", -1), 0) << "a recorded doodle has no live drawer";
  EXPECT_EQ(quiz.value("botName", ""), "えかき") << "its artist stands in as a bot";
  EXPECT_EQ(quiz.value("doodleId", ""), doodle.value("objectId", "-"));
  EXPECT_EQ(Flatten(quiz["linesReceived"]), doodle["dataList"].get<std::vector<std::int64_t>>())
      << "the replay walked the whole recorded doodle";
  EXPECT_TRUE(quiz.value("right", false));
  EXPECT_EQ(draw.value("drawer", -1), draw.value("localActor", -2)) << "then the lone master draws";
  EXPECT_GE(draw["linesSent"].size(), 5u);
  json played = GetObject("Doodle", doodle.value("objectId", ""));
  EXPECT_EQ(played.value("plays", 0), 1) << played.dump();
  EXPECT_EQ(played.value("corrects", 0), 1) << played.dump();
  json own = GetObject("Doodle", draw.value("doodleId", ""));
  EXPECT_EQ(own["dataList"].get<std::vector<std::int64_t>>(), Flatten(draw["linesSent"]));
}

}  // namespace
}  // namespace quibbo::e2e
