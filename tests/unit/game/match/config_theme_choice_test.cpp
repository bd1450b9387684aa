// The turn's theme, adjectives and answers as every peer derives them from the
// turn's start time. Worked values come from an independent implementation of
// the shared generator and the derivation steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/log.h"
#include "game/frame/rand.h"
#include "game/match/turn_state.h"

namespace quibbo {
namespace {

const std::vector<std::string> kThemes = {"ネコ",     "いぬ",   "うさぎ",   "ぞう",   "きりん", "ライオン",
                                          "パンダ",   "さる",   "ぶた",     "うし",   "うま",   "ひつじ",
                                          "ペンギン", "カエル", "へび",     "かめ",   "さかな", "タコ",
                                          "イカ",     "カニ",   "クジラ",   "イルカ", "サメ",   "とんぼ",
                                          "ラーメン", "すし",   "おにぎり", "カレー", "ピザ",   "ケーキ",
                                          "りんご",   "バナナ", "でんしゃ", "バス",   "ふね",   "ロケット",
                                          "かさ",     "とけい", "めがね",   "ぼうし"};
const std::vector<std::string> kAdjectives = {"おおきな", "ちいさな", "ねむい",   "おこった", "あかい", "あおい",
                                              "ながい",   "まるい",   "かわいい", "こわい",   "はやい", "つよい"};

ThemeInputs Inputs(float rateAdjective = 0.3f, float themeTheme = 0.3f,
                   const std::vector<std::string>& themes = kThemes,
                   const std::vector<std::string>& adjectives = kAdjectives) {
  return {&themes, &adjectives, rateAdjective, themeTheme};
}

using Strings3 = std::array<std::string, 3>;
using Strings4 = std::array<std::string, 4>;

std::string Show(const Strings4& a) { return a[0] + "|" + a[1] + "|" + a[2] + "|" + a[3]; }

// Captures log lines for the scope of a test.
struct LogCapture {
  std::vector<std::string> lines;
  LogCapture() {
    engine::SetLogSink([this](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
  }
  ~LogCapture() { engine::SetLogSink(nullptr); }
  bool Has(const std::string& text) const {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const auto& l) { return l.find(text) != std::string::npos; });
  }
};

struct ThemeChoiceTest : ::testing::Test {
  ThemeChoiceTest() { TurnState::Reset(); }
  ~ThemeChoiceTest() override { TurnState::Reset(); }
};

TEST_F(ThemeChoiceTest, DecideThemeWorkedValues) {
  struct Case {
    std::int32_t seed;
    int prev;
    int themeID;
    const char* theme;
    int adjectID;
    Strings3 adjects;
    Strings4 answers;
  };
  const Case cases[] = {
      // No adjective: four plain themes.
      {123456789, -1, 15, "かめ", -1, {"", "", ""}, {"かめ", "カニ", "とけい", "パンダ"}},
      {123456789, 38, 2, "うさぎ", -1, {"", "", ""}, {"うさぎ", "パンダ", "ラーメン", "バス"}},
      {2147483647, -1, 27, "カレー", -1, {"", "", ""}, {"カレー", "とけい", "ぞう", "とんぼ"}},
      {-2147483648, 5, 7, "さる", -1, {"", "", ""}, {"さる", "ぶた", "ラーメン", "ネコ"}},
      // Adjectives from the adjective list, one row per answer pattern.
      {246489,
       -1,
       39,
       "ぼうし",
       11,
       {"つよい", "あかい", "かわいい"},
       {"つよいぼうし", "あかいさる", "かわいいイカ", "かさ"}},
      {135623,
       38,
       0,
       "ネコ",
       0,
       {"おおきな", "おこった", "はやい"},
       {"おおきなネコ", "おこったひつじ", "はやいとんぼ", "とけい"}},
      {1,
       -1,
       8,
       "ぶた",
       6,
       {"ながい", "かわいい", "おおきな"},
       {"ながいぶた", "ながいさかな", "かわいいぶた", "かわいいさかな"}},
      {24757,
       -1,
       3,
       "ぞう",
       0,
       {"おおきな", "ちいさな", "こわい"},
       {"おおきなぞう", "おおきなイカ", "こわいぞう", "こわいイカ"}},
      {-987654321,
       38,
       1,
       "いぬ",
       2,
       {"ねむい", "まるい", "はやい"},
       {"ねむいいぬ", "ねむいケーキ", "まるいいぬ", "まるいケーキ"}},
      {0,
       38,
       0,
       "ネコ",
       9,
       {"こわい", "ちいさな", "あかい"},
       {"こわいネコ", "ちいさなネコ", "あかいライオン", "こわいライオン"}},
      {301922,
       -1,
       34,
       "ふね",
       5,
       {"あおい", "ながい", "ねむい"},
       {"あおいふね", "ながいふね", "あおいぞう", "ねむいさかなりんご"}},
      // Adjectives made from themes; the third adjective stays as it was (empty here).
      {175218,
       -1,
       27,
       "カレー",
       39,
       {"ぼうしの", "ネコの", ""},
       {"ぼうしのカレー", "ぼうしのペンギン", "カレー", "ペンギン"}},
      {373193,
       -1,
       6,
       "パンダ",
       18,
       {"イカの", "でんしゃの", ""},
       {"イカのパンダ", "イカのライオン", "でんしゃのパンダ", "でんしゃのライオン"}},
      {262327,
       38,
       39,
       "ぼうし",
       14,
       {"へびの", "ケーキの", ""},
       {"へびのぼうし", "ケーキのぼうし", "うさぎ", "へびのイルカ"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("seed " + std::to_string(c.seed) + " prev " + std::to_string(c.prev));
    TurnState::Reset();
    Rand::global.SetSeed(777, 0);  // whatever the state was must not matter
    TurnState::DecideTheme(c.prev, c.seed, Inputs());
    EXPECT_EQ(TurnState::themeID, c.themeID);
    EXPECT_EQ(TurnState::currentTheme, c.theme);
    EXPECT_EQ(TurnState::adjectID, c.adjectID);
    EXPECT_EQ(TurnState::adjects, c.adjects);
    EXPECT_EQ(TurnState::answers, c.answers) << Show(TurnState::answers);
  }
}

TEST_F(ThemeChoiceTest, CorrectAnswerIsTheThemeInHiragana) {
  TurnState::DecideTheme(38, 135623, Inputs());
  EXPECT_EQ(TurnState::currentTheme, "ネコ");
  EXPECT_EQ(TurnState::correctAnswer, "ねこ");
}

TEST_F(ThemeChoiceTest, NextThemeStepsForwardByOneToUnderAnEighth) {
  std::vector<std::string> hundred;
  for (int i = 0; i < 100; ++i) hundred.push_back("t" + std::to_string(i));
  std::set<int> seen;
  for (std::int32_t seed = 0; seed < 2000; ++seed) {
    TurnState::DecideTheme(95, seed * 7919, Inputs(0.0f, 0.0f, hundred));
    int id = TurnState::themeID;
    int step = (id - 95 + 100) % 100;
    ASSERT_TRUE(step >= 1 && step <= 11) << "seed " << seed * 7919 << " gave theme " << id;
    seen.insert(id);
  }
  EXPECT_EQ(seen, (std::set<int>{96, 97, 98, 99, 0, 1, 2, 3, 4, 5, 6}));
}

// With RateAdjective 0 there is never an adjective, and the answers are the theme
// and one decoy from each following third of the list, in that order.
TEST_F(ThemeChoiceTest, RateAdjectiveZeroGivesPlainThemesOneDecoyPerThird) {
  const int n = static_cast<int>(kThemes.size());
  auto offset = [&](const std::string& answer) {
    int index = static_cast<int>(std::find(kThemes.begin(), kThemes.end(), answer) - kThemes.begin());
    return (index - TurnState::themeID + n) % n;
  };
  for (std::int32_t seed = -500; seed < 500; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    TurnState::DecideTheme(-1, seed * 104729, Inputs(0.0f, 1.0f));
    ASSERT_EQ(TurnState::adjectID, -1);
    ASSERT_EQ(TurnState::adjects, (Strings3{"", "", ""}));
    ASSERT_EQ(TurnState::answers[0], TurnState::currentTheme);
    int o1 = offset(TurnState::answers[1]), o2 = offset(TurnState::answers[2]), o3 = offset(TurnState::answers[3]);
    ASSERT_TRUE(o1 >= 1 && o1 < n / 3) << Show(TurnState::answers);
    ASSERT_TRUE(o2 >= n / 3 && o2 < 2 * n / 3) << Show(TurnState::answers);
    ASSERT_TRUE(o3 >= 2 * n / 3 && o3 < n) << Show(TurnState::answers);
  }
}

// Patterns 0 and 1 build the same answers: A0C0, A1C1, A2C2, C3.
TEST_F(ThemeChoiceTest, PatternsZeroAndOneAreAlike) {
  std::set<int> patternsSeen;
  for (std::int32_t seed = 0; seed < 400 && patternsSeen.size() < 2; ++seed) {
    LogCapture log;
    TurnState::adjects = {"あかい", "あおい", "ながい"};
    TurnState::RandomAnswers(5, 3, seed, Inputs());
    int k = log.Has("switchRandom=0") ? 0 : log.Has("switchRandom=1") ? 1 : -1;
    if (k < 0) continue;
    patternsSeen.insert(k);
    Strings4 withAdjectives = TurnState::answers;
    TurnState::RandomAnswers(5, -1, seed, Inputs());
    const Strings4& c = TurnState::answers;
    EXPECT_EQ(withAdjectives, (Strings4{"あかい" + c[0], "あおい" + c[1], "ながい" + c[2], c[3]}))
        << "seed " << seed << " pattern " << k;
  }
  EXPECT_EQ(patternsSeen, (std::set<int>{0, 1}));
}

TEST_F(ThemeChoiceTest, PeersAgreeAndAChangedSeedChangesTheDecoys) {
  for (std::int32_t seed : {0, 1, 246489, 301922, -987654321}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    TurnState::DecideTheme(-1, seed, Inputs());  // the master
    const Strings4 master = TurnState::answers;
    const Strings3 adjects = TurnState::adjects;
    const int themeID = TurnState::themeID, adjectID = TurnState::adjectID;

    // Another peer: it has drawn other numbers meanwhile, and reads the turn from the room.
    TurnState::Reset();
    for (int i = 0; i < 13; ++i) Rand::I();
    TurnState::adjects = adjects;
    TurnState::RandomAnswers(themeID, adjectID, seed, Inputs());
    EXPECT_EQ(TurnState::answers, master);
  }
  TurnState::RandomAnswers(0, -1, 1000, Inputs());
  EXPECT_EQ(TurnState::answers, (Strings4{"ネコ", "うし", "さかな", "りんご"}));
  TurnState::RandomAnswers(0, -1, 1001, Inputs());
  EXPECT_EQ(TurnState::answers, (Strings4{"ネコ", "ペンギン", "タコ", "カレー"}));
}

TEST_F(ThemeChoiceTest, RecordedDoodleThemes) {
  struct Case {
    const char* theme;
    const char* title;
    const char* adjective;
    int themeID;
    int adjectID;
    Strings3 adjects;
    Strings4 answers;
  };
  const Case cases[] = {
      // An adjective that is a theme gives the "の" form: いぬの and ネコ make いぬのネコ.
      {"ネコ",
       "いぬのネコ",
       "いぬ",
       0,
       1,
       {"いぬの", "ライオンの", ""},
       {"いぬのネコ", "ライオンのひつじ", "さかな", "ぼうし"}},
      {"ネコ",
       "ねむいネコ",
       "ねむい",
       0,
       2,
       {"ねむい", "あおい", "はやい"},
       {"ねむいネコ", "あおいひつじ", "はやいさかな", "ぼうし"}},
      // An adjective in neither list stays as the doodle gave it, without decoys.
      {"ネコ", "ふしぎなネコ", "ふしぎな", 0, -1, {"ふしぎな", "", ""}, {"ネコ", "ひつじ", "さかな", "ぼうし"}},
      // A theme that is not in the list: the theme text is the right answer.
      {"ユニコーン", "ユニコーン", "", -1, -1, {"", "", ""}, {"ユニコーン", "うま", "かめ", "めがね"}},
      // A free drawing has no theme: its title stands in.
      {"", "ユニコーン", "", -1, -1, {"", "", ""}, {"ユニコーン", "うま", "かめ", "めがね"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.theme) + " / " + c.title + " / " + c.adjective);
    LogCapture log;
    TurnState::Reset();
    TurnState::RecordedDoodleTheme(c.theme, c.title, c.adjective, 555, Inputs());
    TurnState::RandomAnswers(TurnState::themeID, TurnState::adjectID, 555, Inputs());
    EXPECT_EQ(TurnState::themeID, c.themeID);
    EXPECT_EQ(TurnState::adjectID, c.adjectID);
    EXPECT_EQ(TurnState::adjects, c.adjects);
    EXPECT_EQ(TurnState::answers, c.answers) << Show(TurnState::answers);
    EXPECT_EQ(log.Has("BREAK! RandomAnswers() tid<0 -1 ユニコーン"), c.themeID < 0);
  }
}

TEST_F(ThemeChoiceTest, EmptyListsGiveATurnWithoutThemeOrAdjective) {
  const std::vector<std::string> none;
  {
    LogCapture log;
    TurnState::answers = {"a", "b", "c", "d"};
    TurnState::DecideTheme(3, 42, Inputs(1.0f, 0.0f, none, none));
    EXPECT_EQ(TurnState::themeID, -1);
    EXPECT_EQ(TurnState::currentTheme, "");
    EXPECT_EQ(TurnState::adjectID, -1);
    EXPECT_EQ(TurnState::answers, (Strings4{"", "", "", ""}));
    EXPECT_TRUE(log.Has("ERROR! DecideTheme: the theme list is empty"));
  }
  {
    LogCapture log;
    // Rate 1 and ThemeTheme 0: the adjective would come from the (empty) adjective list.
    TurnState::DecideTheme(-1, 42, Inputs(1.0f, 0.0f, kThemes, none));
    EXPECT_EQ(TurnState::currentTheme, kThemes[static_cast<std::size_t>(TurnState::themeID)]);
    EXPECT_EQ(TurnState::adjectID, -1);
    EXPECT_EQ(TurnState::adjects, (Strings3{"", "", ""}));
    EXPECT_EQ(TurnState::answers[0], TurnState::currentTheme);
    EXPECT_TRUE(log.Has("ERROR! DecideTheme: the adjective list is empty"));
  }
}

// Room properties come from other devices: indices outside the lists must not crash.
TEST_F(ThemeChoiceTest, IndicesOutsideTheListsReadAsEmpty) {
  struct Case {
    int tid;
    int aid;
  };
  const Case cases[] = {{40, -1}, {1000000, 3}, {-7, -1}, {2147483647, -1}, {-2147483647, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE("tid " + std::to_string(c.tid) + " aid " + std::to_string(c.aid));
    LogCapture log;
    TurnState::RandomAnswers(c.tid, c.aid, 99, Inputs());
    EXPECT_EQ(TurnState::themeID, c.tid);
    TurnState::RandomAdjects(c.tid, 99, Inputs());
    TurnState::RandomAdjectsThemeX2(c.tid, 99, Inputs());
  }
  // Very short lists keep every index in range, except a negative theme on fewer than 3 themes.
  const std::vector<std::string> two = {"ネコ", "いぬ"};
  TurnState::currentTheme = "ユニコーン";
  TurnState::RandomAnswers(-1, -1, 99, Inputs(0.3f, 0.3f, two));
  EXPECT_EQ(TurnState::answers[0], "ユニコーン");
}

}  // namespace
}  // namespace quibbo
