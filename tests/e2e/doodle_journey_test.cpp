// A doodle's way from one newcomer to others, end to end through the title's
// buttons: a new player names itself on the title, guesses another player's
// recorded doodle alone in the online room, goes back to the title and
// publishes a free drawing; a second new player gets that drawing in its
// free quiz. And a moderator, given the role by the operator's tool, sees the
// inspection button on the next launch and accepts a published drawing.
#include <gtest/gtest.h>

#include <algorithm>

#include "play_fixture.h"
#include "support/sample_drawing.h"

namespace quibbo::e2e {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

constexpr const char* kFreeTitle = "ねこのえ";
constexpr const char* kNewcomer = "みなこ";

// On the title, no name yet: the online button asks for one, the field has the focus at once, and
// OK leads straight into the match.
json NameOnTheTitleAndGoOnline(const std::string& name) {
  return json::array({{{"wait_scene", "SceneTitle"}, {"timeout", 30}},
                      {{"title", "online"}, {"timeout", 60}},
                      {{"wait_text", "なまえを おしえてね"}, {"timeout", 20}},
                      {{"type", name}},
                      {{"name_ok", true}},
                      {{"wait_scene", "ScenePlay"}, {"timeout", 60}}});
}

// Alone in the room: a recorded doodle first; in the drawing turn that follows, back to the title
// (the quit button shows while nobody else is in) and into a free drawing, published.
json GuessAloneThenPublishAFreeDrawing() {
  json actions = json::array({{{"wait_state", "quiz"}, {"timeout", 90}}});
  actions = scripts::Then(actions, scripts::GuessTurn("correct"));
  actions = scripts::Then(actions, json::array({{{"wait_state", "next_turn"}, {"timeout", 60}},
                                                {{"wait_state", "draw"}, {"timeout", 90}},
                                                {{"tap", "PanelMessage"}, {"timeout", 30}},
                                                {{"tap", "ButtonQuit"}, {"timeout", 20}},
                                                {{"wait_scene", "SceneTitle"}, {"timeout", 30}},
                                                {{"title", "draw"}, {"timeout", 30}}}));
  return scripts::Then(actions, scripts::FreeDrawAndPublish(kFreeTitle));
}

// The free quiz from the title; once its doodles are used up the game goes back to the title, where
// the script ends.
json FreeQuizOnce() {
  json actions = json::array({{{"wait_scene", "SceneTitle"}, {"timeout", 30}},
                              {{"title", "quiz"}, {"timeout", 60}},
                              {{"wait_scene", "ScenePlay"}, {"timeout", 60}},
                              {{"wait_state", "quiz"}, {"timeout", 90}}});
  actions = scripts::Then(actions, scripts::GuessTurn("correct"));
  return scripts::Then(actions, json::array({{{"wait_state", "next_turn"}, {"timeout", 60}},
                                             {{"wait_scene", "SceneTitle"}, {"timeout", 90}}}));
}

using DoodleJourneyTest = PlayFixture;

TEST_F(DoodleJourneyTest, ANewcomersPublishedDrawingReachesASecondNewcomersFreeQuiz) {
  // Another player's online drawing (it has a theme, so the free quiz never serves it).
  std::string recorded = StoreDoodle("とおりすがり", "いぬ", testing::FiveShortLines());
  ASSERT_FALSE(recorded.empty());

  PlayerRun& first = Launch(kNewcomer, scripts::Text(scripts::Then(NameOnTheTitleAndGoOnline(kNewcomer),
                                                                   GuessAloneThenPublishAFreeDrawing())));
  ExpectExit(first, 0, 280s);
  ExpectCleanRun(first);
  json artist = ArtistNamed(kNewcomer);
  ASSERT_TRUE(artist.is_object()) << "the name given on the title is the artist's";
  std::vector<json> turns = first.Turns();
  ASSERT_GE(turns.size(), 2u) << "the recorded doodle's turn and the free drawing's";
  EXPECT_EQ(turns[0].value("doodleId", ""), recorded);
  EXPECT_EQ(turns[0].value("botName", ""), "とおりすがり");
  EXPECT_TRUE(turns[0].value("right", false)) << turns[0].dump();
  json found = Query("Doodle", {{"title", kFreeTitle}});
  ASSERT_EQ(found.size(), 1u) << found.dump();
  const json published = found[0];
  EXPECT_EQ(published.value("theme", "?"), "");
  EXPECT_EQ(published.value("artistID", ""), artist.value("objectId", "-"));
  EXPECT_EQ(published["dataList"].get<std::vector<std::int64_t>>(), Flatten(turns.back()["linesSent"]))
      << "the free drawing is the last turn logged";

  PlayerRun& second = Launch("ふたりめ", scripts::Text(FreeQuizOnce()));
  json played;
  CloseWhenLanded(
      second,
      [&] {
        played = GetObject("Doodle", published.value("objectId", ""));
        return played.value("plays", 0) == 1 && played.value("corrects", 0) == 1;
      },
      240s);
  EXPECT_EQ(played.value("plays", 0), 1) << "one right play counted: " << played.dump();
  // A free drawing's title is no theme of the list: the answers are derived around it, with a warning.
  ExpectCleanRun(second, {"RandomAnswers() tid<0"});
  std::vector<json> quiz = second.Turns();
  ASSERT_EQ(quiz.size(), 1u) << "one free drawing to guess, then the title";
  EXPECT_EQ(quiz[0].value("doodleId", ""), published.value("objectId", "-"));
  EXPECT_EQ(Flatten(quiz[0]["linesReceived"]), published["dataList"].get<std::vector<std::int64_t>>())
      << "the replay walked the whole drawing";
  EXPECT_TRUE(quiz[0].value("right", false)) << quiz[0].dump();
}

TEST_F(DoodleJourneyTest, AModeratorAcceptsAPublishedDrawingInTheInspection) {
  auto [turn, doodle] = PublishFreeDrawing("えかき", kFreeTitle);
  ASSERT_TRUE(doodle.is_object());

  // A first launch signs the moderator-to-be up; the operator grants the role while it is away.
  PlayerRun& moderator = Launch("けんさ", scripts::Text(json::array({{{"wait", 600}}})));
  ASSERT_TRUE(moderator.game->WaitForOutput({"backend account ready"}, 60s));
  moderator.game->Stop();
  GrantModerator(moderator);

  json inspect = json::array({{{"wait_scene", "SceneTitle"}, {"timeout", 30}},
                              {{"title", "inspect"}, {"timeout", 60}},
                              {{"wait_scene", "SceneInspect"}, {"timeout", 30}},
                              {{"wait_text", kFreeTitle}, {"timeout", 30}},
                              {{"verdict", "accept"}},
                              // It was the only doodle to judge.
                              {{"wait_scene", "SceneTitle"}, {"timeout", 30}}});
  Relaunch(moderator, scripts::Text(inspect));
  json judged;
  CloseWhenLanded(
      moderator,
      [&] {
        judged = GetObject("Doodle", doodle.value("objectId", ""));
        return judged.value("inspect", 0) == 2;
      },
      120s);
  EXPECT_EQ(judged.value("inspect", 0), 2) << "accepted: " << judged.dump();
  EXPECT_EQ(judged.value("plays", 0), 1) << judged.dump();
  EXPECT_EQ(judged.value("likes", 0), 0) << judged.dump();
  // The first launch was stopped in its wait, on purpose.
  ExpectCleanRun(moderator, {"line 1 wait 600: the game stopped before the script ended"});
}

}  // namespace
}  // namespace quibbo::e2e
