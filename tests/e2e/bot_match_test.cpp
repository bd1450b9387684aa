// A whole match, end to end: quibbo-bot plays four real headless games
// against a real server from matching to the result. Every device must have
// played the eight counted rounds and agree on each of them (theme,
// adjectives, answers, drawer, places, points), the guessers must have
// replayed the drawer's lines, the ranks at the result must agree, the
// backend must hold every doodle with its lines, and the artists' counters
// must equal what the turn logs say.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "base/file_util.h"
#include "play_fixture.h"
#include "support/child_process.h"

namespace quibbo::e2e {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

#ifdef QUIBBO_BOT_BIN
const char* kBotBin = QUIBBO_BOT_BIN;
#else
const char* kBotBin = "quibbo-bot";
#endif

constexpr int kBots = 4;

// One bot's view of the match: its turn lines and its result line.
struct BotLog {
  std::string name;
  std::vector<json> turns;
  json result;
};

class BotMatchTest : public PlayFixture {
 protected:
  void TearDown() override {
    if (HasFailure()) {
      std::cout << "----- quibbo-bot -----\n" << fleet.Output() << "\n";
      for (int i = 1; i <= kBots; ++i) {
        std::string log = base::ReadFile(dir.File("data/bot" + std::to_string(i) + ".log")).value_or("");
        std::cout << "----- bot" << i << " (last lines) -----\n"
                  << log.substr(log.size() > 6000 ? log.size() - 6000 : 0) << "\n";
      }
    }
    fleet.Stop(15s);
    PlayFixture::TearDown();
  }

  // Bot i's turn log and its name, as the fleet printed it ("NAME (botI): ...").
  BotLog ReadBot(int i) const {
    BotLog bot;
    std::istringstream in(base::ReadFile(dir.File("turns/bot" + std::to_string(i) + ".jsonl")).value_or(""));
    for (std::string line; std::getline(in, line);) {
      json j = json::parse(line, nullptr, false);
      if (j.is_discarded()) continue;
      if (j.value("result", false)) {
        bot.result = j;
      } else {
        bot.turns.push_back(j);
      }
    }
    std::smatch m;
    std::string out = fleet.Output();
    if (std::regex_search(out, m, std::regex("(\\S+) \\(bot" + std::to_string(i) + "\\)"))) bot.name = m[1];
    return bot;
  }

  testing::TempDir dir;
  testing::ChildProcess fleet;
};

// The turn of `round` in a bot's log, or null.
json TurnOfRound(const BotLog& bot, int round) {
  for (const json& t : bot.turns) {
    if (t.value("round", 0) == round) return t;
  }
  return nullptr;
}

// Points a guesser earns by its place with `players` in the room; doubled in the last round.
int PlacePoints(int place, int players, int round) {
  int points = place > 0 ? std::clamp(players - place, 1, 3) : 0;
  return round == kFinalRound ? 2 * points : points;
}

// Every device holds the same turn; the guessers saw a shuffle of the answers, replayed the drawer's
// lines, were placed in the order they were right and earned by their place; the drawer a point a right guesser.
void ExpectRoundAgrees(const std::vector<BotLog>& bots, int round) {
  std::vector<json> turn;
  for (const BotLog& b : bots) turn.push_back(TurnOfRound(b, round));
  json drawer;
  for (const json& t : turn) {
    ASSERT_FALSE(t.is_null()) << "round " << round << " is missing from a turn log";
    if (t["drawer"] == t["localActor"]) drawer = t;
  }
  ASSERT_FALSE(drawer.is_null()) << "nobody drew round " << round;
  EXPECT_EQ(drawer.value("role", ""), "draw");
  EXPECT_FALSE(drawer["linesSent"].empty()) << "round " << round;
  std::set<int> places;
  int right = 0;
  for (const json& t : turn) {
    for (const char* key :
         {"turn", "seed", "themeID", "theme", "adjectID", "adjects", "answers", "drawer", "points"})
      EXPECT_EQ(t[key], drawer[key]) << key << " of round " << round << " differs on actor " << t["localActor"];
    if (t["localActor"] == drawer["localActor"]) continue;
    EXPECT_EQ(t.value("role", ""), "quiz") << "round " << round << ", actor " << t["localActor"];
    std::vector<std::string> shown = t["shown"], answers = t["answers"];
    std::sort(shown.begin(), shown.end());
    std::sort(answers.begin(), answers.end());
    EXPECT_EQ(shown, answers) << "round " << round;
    EXPECT_EQ(t["linesReceived"], drawer["linesSent"]) << "round " << round << ", actor " << t["localActor"];
    ASSERT_TRUE(t["guess"].is_string()) << "every bot answers: round " << round << " " << t.dump();
    EXPECT_EQ(t.value("right", false), t["guess"] == t["answers"][0]) << t.dump();
    if (t.value("right", false)) {
      ++right;
      places.insert(t.value("place", 0));
    } else {
      EXPECT_EQ(t.value("place", -1), 0) << t.dump();
    }
    EXPECT_EQ(t.value("earned", -1), PlacePoints(t.value("place", 0), kBots, round)) << t.dump();
  }
  std::set<int> wanted;
  for (int p = 1; p <= right; ++p) wanted.insert(p);
  EXPECT_EQ(places, wanted) << "places of the right guessers in round " << round;
  EXPECT_EQ(drawer.value("earned", -1), round == kFinalRound ? 2 * right : right) << drawer.dump();
}

TEST_F(BotMatchTest, FourBotsPlayEightRoundsToTheResultAndEveryDeviceAgrees) {
  // Short drawings keep the match to a few minutes; the turns' 40 s leave room for a loaded machine.
  ASSERT_TRUE(fleet.Start(kBotBin, {"--server", "http://127.0.0.1:" + std::to_string(server->Port()), "--count",
                                    std::to_string(kBots), "--matches", "1", "--seed", "7", "--accuracy", "0.7",
                                    "--draw-share", "0.12", "--chat", "0.3", "--data-dir", dir.File("data"),
                                    "--turn-log-dir", dir.File("turns")}))
      << fleet.Error();
  std::optional<int> status = fleet.Wait(900s);
  ASSERT_TRUE(status.has_value()) << "the bots did not finish their match";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "status " << *status;
  EXPECT_NE(fleet.Output().find("4 bots, 0 failed"), std::string::npos);

  std::vector<BotLog> bots;
  for (int i = 1; i <= kBots; ++i) bots.push_back(ReadBot(i));
  for (const BotLog& b : bots) {
    ASSERT_FALSE(b.name.empty());
    ASSERT_TRUE(b.result.is_object()) << b.name << " logged no result";
    std::vector<int> rounds;
    for (const json& t : b.turns) {
      if (t.value("round", 0) > 0) rounds.push_back(t.value("round", 0));
    }
    EXPECT_EQ(rounds, std::vector<int>({1, 2, 3, 4, 5, 6, 7, 8})) << b.name << ": the counted rounds";
  }
  for (int round = 1; round <= kFinalRound; ++round) ExpectRoundAgrees(bots, round);

  // The result: the same ranking everywhere, best first, from totals that add up what each earned.
  const json& result = bots[0].result;
  for (const BotLog& b : bots) {
    EXPECT_EQ(b.result["ranking"], result["ranking"]) << b.name;
    EXPECT_EQ(b.result["points"], result["points"]) << b.name;
    EXPECT_EQ(b.result["points"], TurnOfRound(b, kFinalRound)["points"]) << b.name;
    int earned = 0;
    for (const json& t : b.turns) earned += t.value("earned", 0);
    std::string me = std::to_string(b.turns.back().value("localActor", 0));
    EXPECT_EQ(result["points"].value(me, -1), earned) << b.name << " (actor " << me << ")";
  }
  std::vector<int> ranking = result["ranking"];
  ASSERT_EQ(ranking.size(), static_cast<std::size_t>(kBots));
  for (std::size_t i = 1; i < ranking.size(); ++i) {
    EXPECT_GE(result["points"].value(std::to_string(ranking[i - 1]), 0),
              result["points"].value(std::to_string(ranking[i]), 0));
  }

  // The backend: each counted round's doodle with the drawer's lines and its guessers' plays.
  for (int round = 1; round <= kFinalRound; ++round) {
    json drawer;
    for (const BotLog& b : bots) {
      json t = TurnOfRound(b, round);
      if (t["drawer"] == t["localActor"]) drawer = t;
    }
    int right = 0;
    for (const BotLog& b : bots) right += TurnOfRound(b, round).value("right", false) ? 1 : 0;
    json doodle;
    EXPECT_TRUE(WaitUntil(
        [&] {
          doodle = GetObject("Doodle", drawer.value("doodleId", ""));
          return doodle.value("plays", 0) == kBots - 1 && doodle.value("corrects", 0) == right;
        },
        60s))
        << "round " << round << ": " << doodle.dump();
    EXPECT_EQ(doodle["dataList"].get<std::vector<std::int64_t>>(), Flatten(drawer["linesSent"])) << round;
    EXPECT_EQ(doodle.value("theme", ""), drawer.value("theme", ""));
  }

  // The artists: what each drew and guessed, and how its doodles were guessed, as the logs tell it.
  for (const BotLog& b : bots) {
    int draws = 0, plays = 0, corrects = 0, artPlays = 0, artCorrects = 0;
    for (const json& t : b.turns) {
      draws += t.value("role", "") == "draw";
      plays += t.value("role", "") == "quiz";
      corrects += t.value("right", false);
      if (t.value("role", "") != "draw") continue;
      for (const BotLog& other : bots) {
        for (const json& o : other.turns) {
          if (o["turn"] != t["turn"] || o.value("role", "") != "quiz") continue;
          ++artPlays;
          artCorrects += o.value("right", false);
        }
      }
    }
    std::map<std::string, int> wanted = {{"draws", draws},
                                         {"plays", plays},
                                         {"corrects", corrects},
                                         {"artPlays", artPlays},
                                         {"artCorrects", artCorrects}};
    json artist;
    auto counters = [&] {
      std::map<std::string, int> seen;
      for (const auto& [key, value] : wanted) seen[key] = artist.is_object() ? artist.value(key, -1) : -1;
      return seen;
    };
    // The other devices' increments of this artist's counters may still be on their way.
    WaitUntil(
        [&] {
          artist = ArtistNamed(b.name);
          return counters() == wanted;
        },
        30s);
    ASSERT_TRUE(artist.is_object()) << b.name;
    EXPECT_EQ(artist.value("draws", -1), draws) << b.name;
    EXPECT_EQ(artist.value("plays", -1), plays) << b.name;
    EXPECT_EQ(artist.value("corrects", -1), corrects) << b.name;
    EXPECT_EQ(artist.value("artPlays", -1), artPlays) << b.name;
    EXPECT_EQ(artist.value("artCorrects", -1), artCorrects) << b.name;
  }
}

}  // namespace
}  // namespace quibbo::e2e
