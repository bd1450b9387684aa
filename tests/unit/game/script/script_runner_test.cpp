// Scripts driving a small scene through the real input path: SDL's event
// queue, the input layer and the UI canvas. Taps reach the button a finger
// would reach, drags move at an even pace along the path, typing lands in the
// focused field, and every failure is one line naming the action.
#include "game/script/script_runner.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/input/input_system.h"
#include "engine/main_loop.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_input_field.h"
#include "game/layouts/ui_builders.h"
#include "support/log_capture.h"
#include "support/png_reader.h"
#include "support/temp_dir.h"

namespace quibbo::script {
namespace {

using engine::Vec2;

// Stands in for the play scene, so that wait_state, when and answer can be tested without a match
// running.
class FakePlayView : public PlayView {
 public:
  std::string state;
  // -1 means that no button holds the right answer; the runner then fails an answer action with
  // "the guessing panel shows no answers".
  int right = -1;
  std::string StateName() const override { return state; }
  int RightAnswerButton() const override { return right; }
};

// A touch area that writes down every pointer call it gets, in design units.
class Recorder : public engine::UiElement {
 public:
  struct Event {
    char kind;  // d(own), m(ove), u(p), c(ancel)
    Vec2 design;
  };
  std::vector<Event> events;
  // Without this the pad would not be found under the pointer, and the drags would leave no
  // events.
  Recorder() { raycastTarget = true; }
  void Draw(engine::DrawContext&) override {}
  bool HandlesPointer() const override { return true; }
  void OnPointerDown(const engine::PointerEvent& e) override { events.push_back({'d', e.design}); }
  void OnPointerDrag(const engine::PointerEvent& e) override {
    // A held pointer can be reported again without having moved. Such calls are left out, as steps
    // of length zero would spoil the even-pace check; a first drag still at the place of the down
    // is dropped too.
    if (events.empty() || events.back().design.x != e.design.x || events.back().design.y != e.design.y) {
      events.push_back({'m', e.design});
    }
  }
  void OnPointerUp(const engine::PointerEvent& e) override { events.push_back({'u', e.design}); }
  void OnPointerCancel() override { events.push_back({'c', {}}); }
};

// Builds one canvas with a button for each situation a tap can meet: free, not interactable,
// covered by a panel. A field for typing and a recording pad for drags complete it. Run plays a
// script against it frame by frame, and the tests then read clicks, field and recorder.
class ScriptRunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(loop.Open());
    input = std::make_unique<engine::InputSystem>(world);
    engine::Object& canvas = engine::UiCanvas::Ensure(world).GetObject();
    for (const char* name : {"ButtonA", "ButtonAnswer0", "ButtonAnswer1", "ButtonAnswer2", "ButtonAnswer3"}) {
      // The answer buttons form a column below the pad, told from ButtonA by the n after the A.
      // ButtonAnswer2 gives -200 - 110 * 2 = -420; ButtonA has its closing zero at index 7 and
      // goes to 500.
      float y = name[6] == 'A' && name[7] == 'n' ? -200.0f - 110 * (name[12] - '0') : 500.0f;
      AddButton(canvas, name, {-250, y}, name == std::string("ButtonA") ? "おす" : name);
    }
    AddButton(canvas, "ButtonOff", {250, 500}, "だめ").interactable = false;
    AddButton(canvas, "ButtonUnder", {250, 350}, "した");
    // Made after ButtonUnder at the same place and larger than it, so the card lies on top and
    // takes any touch meant for the button.
    ui::Card(canvas, "PanelOver", {250, 350}, {300, 200}).raycastTarget = true;
    engine::Object& fieldObject = canvas.CreateChild("InputName");
    fieldObject.SetLocalPosition({250, -300, 0});
    field = &fieldObject.AddComponent<engine::UiInputField>();
    field->size = {300, 100};
    engine::Object& pad = canvas.CreateChild("DrawCanvas");
    pad.SetLocalPosition({0, 100, 0});
    // The pad spans -400 to 400 across and -100 to 300 up, which is what designAt in the drag test
    // counts with.
    recorder = &pad.AddComponent<Recorder>();
    recorder->size = {800, 400};
  }

  engine::UiButton& AddButton(engine::Object& canvas, const std::string& name, Vec2 at, const std::string& label) {
    engine::UiButton& b = ui::Button(canvas, name, at, {200, 100}, label, {0.9f, 0.5f, 0.2f, 1});
    // The name is captured by value, since the handler runs long after this call has returned.
    b.AddOnClick([this, name] { ++clicks[name]; });
    return b;
  }

  // Runs the script to its end (or its failure), then two more frames so that the last input lands.
  void Run(const std::string& text, int frameLimit = 3000, engine::RenderSystem* render = nullptr) {
    auto parsed = ParseScript(text);
    ASSERT_TRUE(parsed) << parsed.Message();
    // The view is a copy of play, so a test has to set state and right before it calls Run; later
    // changes don't reach the runner.
    auto view = std::make_unique<FakePlayView>(play);
    runner = std::make_unique<ScriptRunner>(world, std::move(parsed).Value(), std::move(view), render);
    // The limit ends a script that neither finishes nor fails; 3000 frames are 50 seconds at 60 a
    // second.
    for (int i = 0; i < frameLimit && !runner->Finished() && !runner->Failed(); ++i) loop.Step();
    loop.Step();
    loop.Step();
  }

  // Members are destroyed in reverse order, so the world, which the loop, the input and the runner
  // are built on, has to stay first.
  engine::World world;
  engine::MainLoop loop{world, {.headless = true}};
  std::unique_ptr<engine::InputSystem> input;
  std::unique_ptr<ScriptRunner> runner;
  FakePlayView play;
  std::map<std::string, int> clicks;
  engine::UiInputField* field = nullptr;
  Recorder* recorder = nullptr;
};

TEST_F(ScriptRunnerTest, TapsTypesAndRepeatsThroughTheRealInput) {
  play.state = "quiz";
  // The state is quiz, so the draw block is skipped whole and wait_state passes on the second name
  // in its list. The type lines need the tap on InputName before them, which gives the field its
  // focus.
  Run(R"({"tap": "ButtonA"}
# comments and blank lines are skipped

{"tap_text": "おす"}
{"repeat": 3, "do": [{"tap": "ButtonA"}, {"wait": 0.1}]}
{"when": "draw", "do": [{"tap": "ButtonA"}]}
{"when": "quiz", "do": [{"tap": "ButtonAnswer3"}]}
{"wait_state": ["draw", "quiz"], "timeout": 1}
{"wait_text": "お", "timeout": 1}
{"tap": "InputName"}
{"type": "ねこ"}
{"type": "のえ"}
{"type": "あいうえおかきくけこさしすせそたちつてとなにぬねの"}
)");
  EXPECT_TRUE(runner->Finished());
  EXPECT_EQ(runner->ExitCode(), 0);
  EXPECT_EQ(clicks["ButtonA"], 5) << "tap, tap_text, three repeats; the when of another state is skipped";
  EXPECT_EQ(clicks["ButtonAnswer3"], 1);
  EXPECT_EQ(clicks["ButtonUnder"], 0);
  // The long text goes in several SDL events, cut between characters.
  EXPECT_EQ(field->Text(), "ねこのえあいうえおかきくけこさしすせそたちつてとなにぬねの");
}

TEST_F(ScriptRunnerTest, AnswerTapsTheButtonHoldingTheRightAnswerOrAnother) {
  struct Case {
    int right;
    const char* answer;
    // A wrong answer goes to a button other than the right one: with the right answer on 2 it is
    // button 0, with the right answer on 0 it moves on to button 1.
    const char* tapped;
  } cases[] = {{2, "correct", "ButtonAnswer2"},
               {0, "correct", "ButtonAnswer0"},
               {2, "wrong", "ButtonAnswer0"},
               {0, "wrong", "ButtonAnswer1"}};
  for (const Case& c : cases) {
    // The whole map is compared below, so counts left from the row before would fail this one.
    clicks.clear();
    play.right = c.right;
    Run(std::string(R"({"answer": ")") + c.answer + "\"}");
    EXPECT_EQ(runner->ExitCode(), 0) << c.answer << " with the right answer on " << c.right;
    // Comparing the whole map also shows that no second button was touched.
    EXPECT_EQ(clicks, (std::map<std::string, int>{{c.tapped, 1}}))
        << c.answer << " with the right answer on " << c.right;
  }
}

TEST_F(ScriptRunnerTest, DragMovesEvenlyAlongThePathFromFirstPointToLast) {
  // Two legs of equal length, half a second each at 60 frames a second.
  Run(R"({"drag": [[0.1, 0.1], [0.5, 0.9], [0.9, 0.1]], "seconds": 1})");
  ASSERT_EQ(runner->ExitCode(), 0);
  const auto& ev = recorder->events;
  // One second gives about 60 frames with a move in each; 40 leaves room for moves that were
  // merged or left out.
  ASSERT_GE(ev.size(), 40u);
  // Turns a script's point, 0 to 1 from the lower left of the pad, into design units: (0.5, 0.9)
  // becomes x = -400 + 400 = 0 and y = -100 + 360 = 260.
  auto designAt = [&](float rx, float ry) { return Vec2{-400 + 800 * rx, 100 - 200 + 400 * ry}; };
  EXPECT_EQ(ev.front().kind, 'd');
  EXPECT_EQ(ev.back().kind, 'u');
  EXPECT_NEAR(ev.front().design.x, designAt(0.1f, 0.1f).x, 1);
  EXPECT_NEAR(ev.front().design.y, designAt(0.1f, 0.1f).y, 1);
  EXPECT_NEAR(ev.back().design.x, designAt(0.9f, 0.1f).x, 1);
  EXPECT_NEAR(ev.back().design.y, designAt(0.9f, 0.1f).y, 1);
  // x only grows; the highest point is the corner; the steps are even.
  float top = -1e9f, shortest = 1e9f, longest = 0;
  for (std::size_t i = 1; i < ev.size(); ++i) {
    EXPECT_GE(ev[i].design.x, ev[i - 1].design.x - 0.01f) << "step " << i;
    top = std::max(top, ev[i].design.y);
    // Only the way from one move to the next is measured; the steps at the down and the up may be
    // shorter.
    if (ev[i].kind != 'm' || ev[i - 1].kind != 'm') continue;
    float step = std::hypot(ev[i].design.x - ev[i - 1].design.x, ev[i].design.y - ev[i - 1].design.y);
    shortest = std::min(shortest, step);
    longest = std::max(longest, step);
  }
  // Each leg climbs or falls 320 units in about 30 frames, close to 11 a frame, so the frame
  // nearest the corner can miss its height by no more than that.
  EXPECT_NEAR(top, designAt(0.5f, 0.9f).y, 15);
  // A step split evenly by the corner goes straight across and is shorter by the square root of 2,
  // about 1.41, which the 1.6 lets pass.
  EXPECT_LT(longest, shortest * 1.6f) << "an even pace (a step cuts the corner at most)";
}

TEST_F(ScriptRunnerTest, ARepeatUntilASceneEndsWhenItLoadsDroppingTheWaitInProgress) {
  world.RegisterScene("SceneEnd", [](engine::World&) {});
  engine::UiButton* button =
      engine::UiCanvas::Ensure(world).GetObject().Find("ButtonA")->GetComponent<engine::UiButton>();
  // Added beside the counting handler, so one tap both counts and loads the scene. The play state
  // stays empty, which keeps the wait_state after the tap from ever passing by itself.
  button->AddOnClick([this] { world.LoadScene("SceneEnd"); });
  // The wait would fail long before the frame limit; the scene's load must end it first.
  Run(R"({"repeat": 50, "until_scene": "SceneEnd", "do": [{"tap": "ButtonA"}, {"wait_state": "draw", "timeout": 20}]}
{"wait_scene": "SceneEnd", "timeout": 1}
)");
  EXPECT_TRUE(runner->Finished());
  EXPECT_EQ(runner->ExitCode(), 0);
  EXPECT_EQ(clicks["ButtonA"], 1) << "no second round once the scene is in";
}

TEST_F(ScriptRunnerTest, AFailedActionIsOneLineNamingItAndExitCodeThree) {
  // The short timeouts let a hopeless action give up after a few frames. The color row shows that
  // color 4 is a tap on an object named ButtonColor4, and the drag row that the area named by "on"
  // must be free as well.
  struct Case {
    std::string script;
    std::string line;  // what the failure line must say
  } cases[] = {
      {R"({"tap": "ButtonNone", "timeout": 0.2})", "line 1 tap \"ButtonNone\": no shown object named ButtonNone"},
      {R"({"tap": "ButtonUnder", "timeout": 0.2})", "ButtonUnder is covered by Canvas/PanelOver"},
      {R"({"tap": "ButtonOff", "timeout": 0.2})", "Canvas/ButtonOff is not interactable"},
      {R"({"tap_text": "ないよ", "timeout": 0.2})", "no shown button labelled ないよ"},
      {"{\"wait\": 0.1}\n{\"type\": \"abc\"}", "line 2 type \"abc\": no field has the focus"},
      {R"({"wait_scene": "SceneNever", "timeout": 0.2})", "line 1 wait_scene \"SceneNever\": still in"},
      {R"({"wait_state": "draw", "timeout": 0.2})", "the play scene is in no state"},
      {R"({"answer": "correct", "timeout": 0.2})", "the guessing panel shows no answers"},
      {R"({"wait_text": "ないよ", "timeout": 0.2})", "line 1 wait_text \"ないよ\": no shown text holds it"},
      {R"({"color": 4, "timeout": 0.2})", "line 1 color 4: no shown object named ButtonColor4"},
      {R"({"drag": [[0.5, 0.5]], "on": "ButtonUnder", "timeout": 0.2})", "covered by Canvas/PanelOver"},
      {R"({"screenshot": "shot.png"})", "line 1 screenshot \"shot.png\": this run draws no frames"},
  };
  for (const Case& c : cases) {
    // A new capture for each row, so that the count of errors below belongs to this script alone.
    testing::LogCapture log;
    Run(c.script);
    EXPECT_TRUE(runner->Failed()) << c.script;
    EXPECT_EQ(runner->ExitCode(), ScriptRunner::kFailedExitCode) << c.script;
    int failures = 0;
    for (const auto& l : log.Lines()) {
      if (l.level != engine::LogLevel::Error) continue;
      ++failures;
      EXPECT_NE(l.text.find("script failed: "), std::string::npos) << l.text;
      EXPECT_NE(l.text.find(c.line), std::string::npos) << "wanted: " << c.line << "\ngot: " << l.text;
    }
    // Exactly one: an action is tried again until its timeout, and those tries must not log errors
    // of their own.
    EXPECT_EQ(failures, 1) << c.script;
    EXPECT_TRUE(world.QuitRequested()) << c.script;
  }
}

// Pictures taken on the way: each is written in the frame of its step, and the script goes on.
TEST_F(ScriptRunnerTest, ScreenshotsAreWrittenAsTheScriptGoesOn) {
  testing::TempDir dir;
  engine::RenderOptions drawing;
  drawing.software = true;
  // The software renderer draws without a GPU. The runner gets only a plain pointer to it, so
  // render has to outlive each Run in this test.
  auto render = engine::RenderSystem::Create(world, drawing);
  ASSERT_TRUE(render.Ok()) << render.Message();
  const std::string first = dir.File("first.png"), second = dir.File("second.png");
  Run("{\"screenshot\": \"" + first + "\"}\n{\"tap\": \"ButtonA\"}\n{\"screenshot\": \"" + second +
          "\"}\n{\"tap\": \"ButtonA\"}",
      3000, render.Value().get());
  EXPECT_TRUE(runner->Finished());
  EXPECT_EQ(clicks["ButtonA"], 2) << "the script went on after each picture";
  for (const std::string& path : {first, second}) {
    std::optional<engine::Image> image = testing::ReadPng(path);
    ASSERT_TRUE(image) << path;
    EXPECT_GT(image->Width(), 0) << path;
  }
  testing::LogCapture log;
  // first.png is a regular file by now, so a path that uses it as a folder cannot be written.
  Run("{\"screenshot\": \"" + first + "/under-a-file.png" + "\"}", 3000, render.Value().get());
  EXPECT_TRUE(runner->Failed()) << "a picture that cannot be written fails its action";
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "line 1 screenshot"));
}

TEST_F(ScriptRunnerTest, AScriptCutShortByTheGameStoppingFails) {
  auto parsed = ParseScript(R"({"wait": 100})");
  ASSERT_TRUE(parsed);
  // Made by hand and stepped five frames, because Run would go on stepping to its limit.
  ScriptRunner cut(world, std::move(parsed).Value(), std::make_unique<FakePlayView>());
  for (int i = 0; i < 5; ++i) loop.Step();
  // The capture starts after the last frame, so the error it finds comes from asking an unfinished
  // runner for its exit code.
  testing::LogCapture log;
  EXPECT_EQ(cut.ExitCode(), ScriptRunner::kFailedExitCode);
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "line 1 wait 100: the game stopped before the script ended"));
}

}  // namespace
}  // namespace quibbo::script
