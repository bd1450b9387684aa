// Three real games on one real server play online turns driven by scripts:
// in a counted round one player draws (several strokes, a colour change, an
// undo) and two guess, one right and one wrong. Every device must hold the
// same turn, each guesser must have replayed exactly the drawer's lines, the
// places and points must agree, and the backend must hold the doodle with
// those lines and the counters its guessers moved.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>

#include "play_fixture.h"

namespace quibbo::e2e {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

// One turn as the three devices logged it.
struct TurnView {
  json drawer, right, wrong;
};

class PlayTurnTest : public PlayFixture {
 protected:
  // The turn of a counted round (round 1 or later) that all three logged, drawn by one and guessed
  // right by one and wrong by the other.
  std::optional<TurnView> FindTurn() const {
    std::map<long, std::vector<json>> byTurn;
    for (const auto& p : players) {
      for (const json& t : p->Turns()) byTurn[t.value("turn", -1L)].push_back(t);
    }
    for (const auto& [turn, logged] : byTurn) {
      if (logged.size() != 3 || logged[0].value("round", 0) < 1) continue;
      TurnView view;
      for (const json& t : logged) {
        if (t.value("drawer", -1) == t.value("localActor", -2)) {
          view.drawer = t;
        } else {
          (t.value("right", false) ? view.right : view.wrong) = t;
        }
      }
      if (!view.drawer.is_null() && !view.right.is_null() && !view.wrong.is_null()) return view;
    }
    return std::nullopt;
  }
};

TEST_F(PlayTurnTest, OneDrawsTwoGuessAndEveryDeviceAndTheBackendAgree) {
  // The second player always answers wrong and the others right, so a turn drawn by the first or the
  // third has one right and one wrong guesser; the drawer changes every turn.
  PlayerRun& first = Start("あおい", "online", scripts::Text(scripts::PlayTurns(12, "correct")));
  // The first one in makes the room and is its master.
  ASSERT_TRUE(first.game->WaitForOutput({"script: line 2 repeat"}, 60s));
  Start("ぶんた", "online", scripts::Text(scripts::PlayTurns(12, "wrong")));
  Start("ちかこ", "online", scripts::Text(scripts::PlayTurns(12, "correct")));
  std::optional<TurnView> turn;
  ASSERT_TRUE(WaitUntil([&] { return (turn = FindTurn()).has_value(); }, 300s)) << "no such turn was logged";

  const json& d = turn->drawer;
  for (const json* t : {&turn->right, &turn->wrong}) {
    for (const char* key :
         {"themeID", "theme", "adjectID", "adjects", "answers", "seed", "round", "drawer", "points"}) {
      EXPECT_EQ((*t)[key], d[key]) << key << " differs between the drawer and " << (*t)["localActor"];
    }
    EXPECT_EQ((*t)["linesReceived"], d["linesSent"])
        << "the guesser " << (*t)["localActor"] << " replayed other lines than the drawer sent";
    std::vector<std::string> shown = (*t)["shown"], answers = d["answers"];
    std::sort(shown.begin(), shown.end());
    std::sort(answers.begin(), answers.end());
    EXPECT_EQ(shown, answers) << "the shown order is a shuffle of the four answers";
  }
  ASSERT_EQ(d["adjects"].size(), 3u);
  ASSERT_EQ(d["answers"].size(), 4u);
  EXPECT_GE(d["linesSent"].size(), 5u) << "six strokes, one undone";
  EXPECT_TRUE(d["guess"].is_null());
  // The right guesser tapped the right answer, the wrong one another; the drawer earns a point per
  // right guesser.
  EXPECT_TRUE(turn->right["right"].get<bool>());
  EXPECT_FALSE(turn->wrong["right"].get<bool>());
  EXPECT_NE(turn->right["guess"], turn->wrong["guess"]);
  EXPECT_GT(turn->right.value("earned", 0), 0);
  EXPECT_GE(turn->right.value("place", 0), 1);
  EXPECT_EQ(turn->wrong.value("earned", -1), 0);
  EXPECT_EQ(d.value("earned", -1), d.value("round", 0) == 8 ? 2 : 1);
  // Each device's own total moved by what it logged as earned (the turn before is in its log too).
  for (const auto& p : players) {
    std::vector<json> turns = p->Turns();
    for (std::size_t i = 1; i < turns.size(); ++i) {
      if (turns[i]["turn"] != d["turn"] || turns[i - 1]["turn"] != d.value("turn", 0) - 1) continue;
      std::string me = std::to_string(turns[i].value("localActor", 0));
      EXPECT_EQ(turns[i]["points"].value(me, 0) - turns[i - 1]["points"].value(me, 0), turns[i].value("earned", 0))
          << p->name << " (actor " << me << ", role " << turns[i].value("role", "") << ") in turn " << d["turn"];
    }
  }

  // The backend: the doodle holds the drawer's lines; its guessers counted one play each, one right.
  std::string doodleId = d.value("doodleId", "");
  ASSERT_FALSE(doodleId.empty()) << d.dump();
  json doodle;
  EXPECT_TRUE(WaitUntil(
      [&] {
        doodle = GetObject("Doodle", doodleId);
        return doodle.value("plays", 0) == 2 && doodle.value("corrects", 0) == 1;
      },
      30s))
      << doodle.dump();
  EXPECT_EQ(doodle["dataList"].get<std::vector<std::int64_t>>(), Flatten(d["linesSent"]));
  EXPECT_EQ(doodle.value("theme", ""), d.value("theme", ""));
  json author = GetObject("Artist", doodle.value("artistID", ""));
  EXPECT_GE(author.value("draws", 0), 1);
  EXPECT_GE(author.value("artPlays", 0), 2);
  EXPECT_GE(author.value("artCorrects", 0), 1);
  for (const auto& p : players) {
    if (p->name == author.value("nickName", "")) continue;
    json artist = ArtistNamed(p->name);
    std::vector<std::string> played = artist.value("playList", std::vector<std::string>{});
    EXPECT_NE(std::find(played.begin(), played.end(), doodleId), played.end()) << p->name << " " << artist.dump();
  }
  for (const auto& p : players) ExpectCleanRun(*p);
}

}  // namespace
}  // namespace quibbo::e2e
