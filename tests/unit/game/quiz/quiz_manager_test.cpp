// The guessing panel on one device with no server (an offline room where the
// device is its own master): the shuffled answers, the one guess, give-up,
// the time-up held back by the intro, the late entrant, the chat spacing and
// the live replay it starts. Records, places and other players are in
// tests/integration/quiz_turn_test.cpp.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "engine/input/input.h"
#include "engine/ui/ui_canvas.h"
#include "game/canvas/drawing_canvas_view.h"
#include "game/config/fb_remote_config.h"
#include "game/drawing/draw_tracer.h"
#include "game/frame/rand.h"
#include "game/frame/util.h"
#include "game/match/turn_state.h"
#include "net/remote_config/remote_config_client.h"
#include "support/config_fixture.h"
#include "support/quiz_turn_scene.h"
#include "support/recording_match_host.h"
#include "support/temp_dir.h"

namespace quibbo::testing {
namespace {

const std::array<std::string, 4> kAnswers = {"ふわふわのねこ", "ふわふわのいぬ", "しかくいねこ", "うさぎ"};

class QuizManagerOffline : public ::testing::Test {
 protected:
  QuizManagerOffline() {
    SeedActiveValues(configDir.Path(), {{"TimeLimit", net::remote_config::ConfigValue::Integer(60)}});
    config = std::make_unique<net::remote_config::Client>(
        net::remote_config::Client::Options{"http://127.0.0.1:9", configDir.Path(), std::chrono::seconds(5), {}});
    FbRemoteConfig::SetClient(config.get());
    scene.EnterOffline();
    // The master sets a turn up: a drawer (actor 2, not in this room) and the start time.
    RoomProperty::SetupTurn(scene.Pun(), 2, "", "", scene.Pun().ServerTimestamp() - 10);
    scene.SetTurn(kAnswers, "ふわふわの", 2);
  }
  ~QuizManagerOffline() override { FbRemoteConfig::SetClient(nullptr); }

  // The turn's time is used up, as the master's AdjustTimeToFinish leaves it.
  void TimeIsUp() { RoomProperty::AdjustTimeToFinish(scene.Pun(), scene.play->timeLimit); }
  bool IntroShown() { return scene.Visible(scene.Quiz().panelMessage); }
  bool ResultShown() { return scene.Visible(scene.Quiz().panelResult); }
  std::string Label(int button) { return scene.Quiz().textAnswers[button]->text; }
  int WrongButton() { return (scene.Quiz().CorrectAnswerIndex() + 1) % 4; }

  ScopedMatchHost host;
  TempDir configDir;
  std::unique_ptr<net::remote_config::Client> config;
  engine::World world;
  QuizTurnScene scene{world};
};

TEST_F(QuizManagerOffline, AnswersAreShuffledWithTheSharedGeneratorAfterTheDerivation) {
  Rand::global.SetSeed(12345, 0);
  Rand expected = Rand::global;
  std::array<std::string, 4> order = kAnswers;
  for (int i = 0; i < 4; ++i) std::swap(order[i], order[expected.i(0, 4)]);

  scene.Show();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Label(i), order[i]) << "button " << i;
  EXPECT_EQ(Label(scene.Quiz().CorrectAnswerIndex()), kAnswers[0]);
  EXPECT_EQ(TurnLog::current.shown, order);
  EXPECT_TRUE(IntroShown());
  EXPECT_TRUE(NoPlaytoQuit::I()->watch) << "a guesser is expected to act";
  EXPECT_EQ(scene.Quiz().textSec->text, "60");
}

// Every device reads the same turn and derives the same four answers, but the
// shuffle is a choice of its own: it draws from what the device's generator
// held before the turn's derivation reseeded it, so devices differ.
TEST_F(QuizManagerOffline, DevicesReadingOneTurnShowTheSameAnswersEachInItsOwnOrder) {
  std::vector<std::string> themes;
  for (int i = 0; i < 24; ++i) themes.push_back("おだい" + std::to_string(i));
  const std::vector<std::string> adjectives = {"あかい", "おおきな", "ちいさな", "ねむい"};
  const ThemeInputs inputs{&themes, &adjectives, 0.5f, 0.5f};
  const std::int32_t seed = scene.Pun().ServerTimestamp() - 10;
  TurnState::DecideTheme(-1, seed, inputs);
  RoomProperty::SetupTurn(scene.Pun(), 2, "", "", seed);
  const std::array<std::string, 4> derived = TurnState::answers;

  std::set<std::array<std::string, 4>> orders;
  for (std::int32_t past : {11, 222, 3333, 44444, 555555, 6666666, 77777777, 888888888}) {
    SCOPED_TRACE(past);
    scene.Reload();
    Rand::global.SetSeed(past, 0);  // this device's own draws so far
    int timeLimit = 0;
    ASSERT_TRUE(TurnState::SetupByRoomProp(*scene.Pun().CurrentRoom(), timeLimit, inputs));
    EXPECT_EQ(TurnState::answers, derived) << "the same answers on every device";
    scene.Show();
    std::array<std::string, 4> shown;
    for (int i = 0; i < 4; ++i) shown[i] = Label(i);
    EXPECT_EQ(Label(scene.Quiz().CorrectAnswerIndex()), derived[0]);
    orders.insert(shown);
  }
  EXPECT_GE(orders.size(), 3u) << "the order is each device's own";
}

// One guess per turn: right, wrong or given up, and a second tap changes nothing.
TEST_F(QuizManagerOffline, TheOneGuessRightWrongOrGivenUp) {
  enum class Act { Right, Wrong, GiveUp };
  struct Case {
    const char* name;
    Act act;
    Finish finish;
    const char* message;
    bool adjectiveShown;
  } cases[] = {
      {"right", Act::Right, Finish::Right, "せいかい！", false},
      {"wrong", Act::Wrong, Finish::Wrong, "せいかいは\nふわふわのねこ\nでした", false},
      {"give up", Act::GiveUp, Finish::Wrong, "せいかいは\nふわふわのねこ\nでした", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scene.Reload();
    scene.Show();
    QuizManager& quiz = scene.Quiz();
    quiz.OnMessage();
    scene.Frames(1);
    const int tapped = c.act == Act::Right ? quiz.CorrectAnswerIndex() : WrongButton();
    if (c.act == Act::GiveUp) {
      quiz.OnGiveUp();
    } else {
      quiz.OnAnswers(tapped);
    }
    EXPECT_EQ(scene.LocalFinish(), c.finish);
    ASSERT_EQ(scene.play->nextTurnCalls.size(), 1u);
    EXPECT_EQ(scene.play->nextTurnCalls[0], std::make_pair(std::string(c.message), false));
    EXPECT_TRUE(ResultShown());
    EXPECT_EQ(quiz.textResult->text, c.message);
    EXPECT_EQ(quiz.textAnswer->text, c.act == Act::GiveUp ? kAnswers[0] : Label(tapped));
    EXPECT_EQ(quiz.textAdjective->text, c.adjectiveShown ? "ふわふわの" : "");
    EXPECT_FALSE(NoPlaytoQuit::I()->watch) << "the result stops the idle watch";
    EXPECT_EQ(TurnLog::current.right, c.act == Act::Right);
    EXPECT_EQ(TurnLog::current.guess.has_value(), c.act != Act::GiveUp);

    // Another tap, even on the right answer: only the buttons settle.
    engine::Object& firstButton = *quiz.textAnswers[0]->GetObject().Parent();
    Util::SetS(firstButton, 1.2f);
    quiz.OnAnswers(quiz.CorrectAnswerIndex());
    EXPECT_EQ(scene.LocalFinish(), c.finish);
    EXPECT_EQ(scene.play->nextTurnCalls.size(), 1u);
    EXPECT_EQ(Util::SX(firstButton), 1.0f);
    EXPECT_EQ(quiz.guideAnswers, -1);
  }
}

// The intro holds the time-up back until it closes, by a tap or after 420
// frames; the time-up reveals the answer and leaves the finish unset.
TEST_F(QuizManagerOffline, TimeUpWaitsForTheIntroAndLeavesTheFinishUnset) {
  for (bool byTap : {true, false}) {
    SCOPED_TRACE(byTap ? "closed by a tap" : "closed after 420 frames");
    scene.Reload();
    scene.Show();
    TimeIsUp();
    scene.Frames(30);
    EXPECT_TRUE(IntroShown());
    EXPECT_FALSE(ResultShown()) << "held back while the intro shows";
    EXPECT_EQ(scene.Quiz().textSec->text, "0");
    if (byTap) {
      scene.Quiz().OnMessage();
      scene.Frames(1);
    } else {
      scene.Frames(QuizManager::guideFrames - 33);
      EXPECT_TRUE(IntroShown());
      scene.Frames(2);
    }
    EXPECT_FALSE(IntroShown());
    EXPECT_TRUE(ResultShown());
    EXPECT_EQ(scene.Quiz().textResult->text, "じかんぎれ\nふわふわのねこ\nでした");
    EXPECT_EQ(scene.Quiz().textAnswer->text, kAnswers[0]);
    EXPECT_TRUE(scene.Visible(scene.Quiz().buttonLike));
    EXPECT_EQ(scene.LocalFinish(), Finish::Null);
    EXPECT_TRUE(scene.play->nextTurnCalls.empty());

    // After the time-up a guess is too late, and nothing more is shown.
    scene.Quiz().OnAnswers(scene.Quiz().CorrectAnswerIndex());
    scene.Frames(5);
    EXPECT_EQ(scene.LocalFinish(), Finish::Null);
    EXPECT_TRUE(scene.play->nextTurnCalls.empty());
  }
}

TEST_F(QuizManagerOffline, ALateEntrantWatchesWithoutTheIntro) {
  // The play scene enters its next-turn state with the wait message as it shows the panel.
  scene.parts.panel->SetActive(true);
  scene.play->SetStateNextTurn("次のターンから参加します", false);
  scene.Frames(2);
  EXPECT_EQ(scene.LocalFinish(), Finish::Entry);
  EXPECT_FALSE(IntroShown());
  EXPECT_TRUE(ResultShown()) << "the message that arrived before the panel started stays";
  EXPECT_EQ(scene.Quiz().textResult->text, "次のターンから参加します");
  EXPECT_FALSE(NoPlaytoQuit::I()->watch);
}

// While guessing a phrase goes out at most every 1.5 s of scene time; once
// the turn's time is up, every 0.5 s.
TEST_F(QuizManagerOffline, ChatPhrasesAreSpacedMoreWhileGuessing) {
  scene.Show();
  auto sent = [&] { return PlayerProperty::GetChatMessage(scene.Pun().LocalPlayer()); };
  scene.Frames(120);
  scene.Quiz().OnChat(2);
  EXPECT_EQ(sent(), 3);
  scene.Frames(60);
  scene.Quiz().OnChat(2);
  EXPECT_EQ(sent(), 3) << "1 s later: dropped";
  scene.Frames(40);
  scene.Quiz().OnChat(2);
  EXPECT_EQ(sent(), 3 | PlayerProperty::chatRepeatBit) << "the same phrase again, flipped";

  TimeIsUp();
  scene.Frames(60);
  scene.Quiz().OnChat(0);
  EXPECT_EQ(sent(), 1);
  scene.Frames(60);
  scene.Quiz().OnChat(0);
  EXPECT_EQ(sent(), 1 | PlayerProperty::chatRepeatBit) << "1 s apart after the time ran out: both sent";
}

TEST_F(QuizManagerOffline, AnswerButtonsPulseUntilTheFirstTap) {
  scene.Show();
  scene.Quiz().OnMessage();
  engine::Object& first = *scene.Quiz().textAnswers[0]->GetObject().Parent();
  scene.Frames(1000);
  float largest = 1;
  for (int i = 0; i < 300; ++i) {
    scene.Frames(1);
    largest = std::max(largest, Util::SX(first));
  }
  EXPECT_GT(largest, 1.1f) << "a pulse within 256 frames once the player has hesitated";
  scene.Quiz().OnAnswers(scene.Quiz().CorrectAnswerIndex());
  scene.Frames(300);
  EXPECT_EQ(Util::SX(first), 1.0f);
}

// A finger through the real input path, as a player's would land.
class QuizPanelTaps : public QuizManagerOffline {
 protected:
  QuizPanelTaps() {
    input.SetScreenSize(900, 1400);
    engine::Input::SetCurrent(&input);
  }
  ~QuizPanelTaps() override { engine::Input::SetCurrent(nullptr); }

  void Frames(int n, const std::function<void(engine::Input&)>& fingers = {}) {
    for (int i = 0; i < n; ++i) {
      input.BeginFrame();
      if (fingers) fingers(input);
      world.Tick(1.0 / 60);
    }
  }
  // Presses the centre of the object named `name` and lifts in the next frame.
  void Tap(const std::string& name) {
    engine::Object* o = world.Find(name);
    ASSERT_NE(o, nullptr) << name << " is not shown";
    engine::RectF r = o->GetComponent<engine::UiElement>()->WorldRect();
    engine::Vec2 at = engine::UiCanvas::Ensure(world).View().ToScreen({r.x + r.w / 2, r.y + r.h / 2});
    Frames(1, [&](engine::Input& in) { in.FingerDown(7, at); });
    Frames(1, [&](engine::Input& in) { in.FingerUp(7, at); });
  }
  int Chat() { return PlayerProperty::GetChatMessage(scene.Pun().LocalPlayer()) & PlayerProperty::chatIDMask; }
  // The scene's steps, with this input's frames.
  void Show() {
    scene.parts.panel->SetActive(true);
    Frames(1);
  }
  void Reload() {
    PlayerProperty::RestartProp(scene.Pun(), scene.Pun().LocalPlayer(), true);
    world.LoadScene("ScenePlay");
    Frames(1);
  }

  engine::Input input;
};

// Every button of the layout reaches its handler, and nothing lies over it.
TEST_F(QuizPanelTaps, EveryButtonOfThePanelAnswersATap) {
  Show();
  Frames(120);  // past the pop-ins and the first chat interval
  QuizManager& quiz = scene.Quiz();

  // The intro lies over the canvas and its rails: the first tap there closes it.
  Tap("ButtonGiveUp");
  EXPECT_EQ(scene.LocalFinish(), Finish::Null);
  EXPECT_FALSE(IntroShown());
  for (int i = 0; i < QuizManager::chatCount; ++i) {
    Tap("ButtonChat" + std::to_string(i));
    EXPECT_EQ(Chat(), i + 1) << "ButtonChat" << i;
    Frames(100);
  }
  quiz.buttonKick->SetActive(true);  // as once the record is in
  Tap("ButtonReport");
  EXPECT_TRUE(scene.Visible(quiz.panelKick));
  Tap("ButtonReportCancel");
  EXPECT_FALSE(scene.Visible(quiz.panelKick));
  Tap("ButtonReport");
  Tap("ButtonReport1");
  EXPECT_EQ(PlayerProperty::GetKick(scene.Pun().LocalPlayer()), 2) << "a reason reports the drawer";
  EXPECT_FALSE(scene.Visible(quiz.panelKick));

  for (int shown = 0; shown < 4; ++shown) {
    SCOPED_TRACE("ButtonAnswer" + std::to_string(shown));
    Reload();
    Show();
    Tap("PanelMessage");
    const std::string label = Label(shown);
    Tap("ButtonAnswer" + std::to_string(shown));
    EXPECT_EQ(TurnLog::current.guess, label) << "the button answers with the text it shows";
    EXPECT_EQ(scene.LocalFinish(), label == kAnswers[0] ? Finish::Right : Finish::Wrong);
  }
  Reload();
  Show();
  Tap("PanelMessage");
  Tap("ButtonGiveUp");
  EXPECT_EQ(scene.LocalFinish(), Finish::Wrong);
  EXPECT_EQ(scene.Quiz().textAdjective->text, "ふわふわの");
}

TEST_F(QuizManagerOffline, ALiveTurnReplaysTheDrawersLines) {
  scene.Show();
  DrawTracer* tracer = DrawTracer::I();
  ASSERT_NE(tracer, nullptr);
  ASSERT_TRUE(tracer->dpdListList().has_value()) << "the live replay starts in the panel's first frame";
  EXPECT_EQ(tracer->drawerID(), 2);
  EXPECT_EQ(&tracer->simpleDraw(), &scene.parts.canvas->Tool()) << "it draws on the panel's canvas";
}

}  // namespace
}  // namespace quibbo::testing
