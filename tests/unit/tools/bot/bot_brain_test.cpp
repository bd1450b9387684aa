// A bot's brain in a real game loop that goes through a match's scenes: a
// play scene whose match the test ends, and a result scene whose real retry
// and quit buttons load the next match or the title, as the game's do. The
// bot counts each result once (a retry goes from one straight into the next
// match) and quits at the title after its last match.
#include "tools/bot/bot_brain.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/input/input_system.h"
#include "engine/main_loop.h"
#include "engine/ui/ui_canvas.h"
#include "game/layouts/ui_builders.h"

namespace quibbo::bot {
namespace {

// The play scene as it looks while a room fills: no turn to play.
class FillingRoomView : public script::PlayView {
 public:
  std::string StateName() const override { return "matching"; }
  int RightAnswerButton() const override { return -1; }
};

// A game loop of its own for each case: a world stays quit once a bot has quit it.
struct MatchLoop {
  MatchLoop() {
    world.RegisterScene("SceneTitle", [](engine::World&) {});
    world.RegisterScene("ScenePlay", [](engine::World&) {});
    world.RegisterScene("SceneResult", [this](engine::World& w) {
      engine::Object& canvas = engine::UiCanvas::Ensure(w).GetObject();
      ui::Button(canvas, "ButtonRetry", {-200, -400}, {300, 120}, "retry", {0.2f, 0.6f, 0.9f, 1}).AddOnClick([this] {
        ++retries;
        world.LoadScene("ScenePlay");
      });
      ui::Button(canvas, "ButtonQuit", {200, -400}, {300, 120}, "quit", {0.9f, 0.5f, 0.2f, 1}).AddOnClick([this] {
        ++quits;
        world.LoadScene("SceneTitle");
      });
    });
  }

  // Every match ends a few frames into its play scene, up to `offered` of them. True once the bot
  // has quit the game; false when it went on into a match after the last one offered.
  bool PlayUntilTheBotQuits(int offered) {
    world.LoadScene("ScenePlay");
    int playFrames = 0;
    // Each result takes the bot a few seconds (60 frames a second) before it taps.
    for (int frame = 0; frame < 60 * 60 * (offered + 1); ++frame) {
      if (!loop.Step()) return world.QuitRequested();
      playFrames = world.ActiveSceneName() == "ScenePlay" && !world.SceneLoadPending() ? playFrames + 1 : 0;
      if (playFrames < 10) continue;
      if (results == offered) return false;
      ++results;
      world.LoadScene("SceneResult");
    }
    ADD_FAILURE() << "neither quit nor retried after " << results << " results";
    return false;
  }

  engine::World world;
  engine::MainLoop loop{world, {.headless = true}};
  std::unique_ptr<engine::InputSystem> input;
  int results = 0, retries = 0, quits = 0;
};

TEST(BotBrainMatches, PlaysItsMatchesToTheirResultThenQuitsAtTheTitle) {
  struct Case {
    int matches;  // the option; 0: for ever
    int offered;  // matches the test lets it play
    bool quits;
  };
  for (Case c : {Case{1, 3, true}, Case{2, 4, true}, Case{3, 5, true}, Case{0, 4, false}}) {
    SCOPED_TRACE(::testing::Message() << "--matches " << c.matches);
    MatchLoop game;
    ASSERT_TRUE(game.loop.Open());
    game.input = std::make_unique<engine::InputSystem>(game.world);
    BrainOptions options;
    options.chatChance = 0;  // this result scene has no chat buttons
    options.seed = 11;
    options.matches = c.matches;
    BotBrain brain(game.world, options, std::make_unique<FillingRoomView>());
    EXPECT_EQ(game.PlayUntilTheBotQuits(c.offered), c.quits);
    if (c.quits) {
      EXPECT_EQ(game.results, c.matches) << "one result a match, each counted once";
      EXPECT_EQ(game.retries, c.matches - 1);
      EXPECT_EQ(game.quits, 1);
      EXPECT_EQ(game.world.ActiveSceneName(), "SceneTitle");
      EXPECT_EQ(brain.ExitCode(), 0);
    } else {
      EXPECT_EQ(game.results, c.offered);
      EXPECT_EQ(game.retries, c.offered) << "it retries after every result";
      EXPECT_EQ(game.quits, 0);
    }
  }
}

}  // namespace
}  // namespace quibbo::bot
