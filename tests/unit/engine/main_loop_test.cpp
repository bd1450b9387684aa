// The headless frame loop: fixed frame time, frame counts, stopping, the order
// of pumps, game code and hooks within a frame.
#include "engine/main_loop.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/behaviour.h"

namespace engine {
namespace {

// Both a behaviour and a frame hook, so game code and loop steps land in one list and their order
// can be compared.
class Journal : public Behaviour, public FrameHooks {
 public:
  explicit Journal(std::vector<std::string>& lines) : lines_(lines) {}
  void BeginFrame() override { lines_.push_back("BeginFrame"); }
  void OnEvent(const SDL_Event& e) override {
    // Other SDL events may arrive in the same frame, so only the one pushed by the test is noted.
    if (e.type == SDL_USEREVENT) lines_.push_back("OnEvent");
  }
  void Render() override { lines_.push_back("Render"); }
  void Present() override { lines_.push_back("Present"); }

 protected:
  // Added in Awake, which runs before the first frame, so the first BeginFrame is seen. The hooks
  // refer to this object, so OnDestroy has to take it out again.
  void Awake() override { GetWorld().Hooks().Add(*this); }
  void Start() override { lines_.push_back("Start"); }
  void Update() override {
    lines_.push_back("Update");
    // Set during Update, a zero delay is due in the same frame: it runs after Update and before
    // LateUpdate.
    Delay(0, [this] { lines_.push_back("Delayed"); });
  }
  void LateUpdate() override { lines_.push_back("LateUpdate"); }
  void OnDestroy() override { GetWorld().Hooks().Remove(*this); }

 private:
  std::vector<std::string>& lines_;
};

TEST(MainLoop, OneFrameRunsItsStepsInOrder) {
  std::vector<std::string> lines;
  World world;
  world.CreateObject("journal").AddComponent<Journal>(lines);
  // The registration must be kept, because the pump is removed when it is dropped.
  auto pump = world.Pumps().Add("test", [&] { lines.push_back("Pump"); });
  MainLoop loop(world, {.headless = true, .maxFrames = 1});
  ASSERT_TRUE(loop.Open().Ok());
  SDL_Event user{};
  user.type = SDL_USEREVENT;
  // Pushed after Open has set up the loop and before Run, so the first frame polls it.
  // SDL_PushEvent returns 1 when the event was queued.
  ASSERT_EQ(SDL_PushEvent(&user), 1);
  loop.Run();
  EXPECT_EQ(lines, (std::vector<std::string>{"BeginFrame", "OnEvent", "Pump", "Start", "Update", "Delayed",
                                             "LateUpdate", "Render", "Present"}));
}

TEST(MainLoop, HeadlessFramesHaveAFixedLength) {
  World world;
  MainLoop loop(world, {.headless = true, .maxFrames = 10000});
  ASSERT_TRUE(loop.Open().Ok());
  loop.Run();
  EXPECT_EQ(loop.FramesRun(), 10000);
  EXPECT_EQ(world.Time().FrameCount(), 10000);
  EXPECT_FLOAT_EQ(world.Time().DeltaTime(), 1.0f / 60.0f);
  // Time advances by a fixed step, not by the clock: 10000 frames give about 166.67 s however long
  // the test takes.
  EXPECT_NEAR(world.Time().TimePrecise(), 10000.0 / 60.0, 1e-6);
  EXPECT_NEAR(world.Time().UnscaledTime(), 10000.0 / 60.0, 1e-2);
}

TEST(MainLoop, FrameLengthFollowsTargetRateAndTimeScale) {
  World world;
  world.Time().SetTargetFrameRate(30);
  world.Time().SetTimeScale(0.5f);
  MainLoop loop(world, {.headless = true, .maxFrames = 3});
  ASSERT_TRUE(loop.Open().Ok());
  loop.Run();
  // The target rate sets the unscaled step, 1/30 s, and the time scale halves the game step to
  // 1/60 s. Three frames make 0.05 s of game time.
  EXPECT_FLOAT_EQ(world.Time().UnscaledDeltaTime(), 1.0f / 30);
  EXPECT_FLOAT_EQ(world.Time().DeltaTime(), 0.5f / 30);
  EXPECT_NEAR(world.Time().Time(), 3 * 0.5 / 30, 1e-6);
}

class QuitAt : public Behaviour {
 public:
  explicit QuitAt(long frame) : frame_(frame) {}

 protected:
  void Update() override {
    if (GetWorld().Time().FrameCount() == frame_) GetWorld().Quit();
  }

 private:
  long frame_;
};

TEST(MainLoop, StopsOnQuitRequestOrQuitEvent) {
  {
    World world;
    world.CreateObject("q").AddComponent<QuitAt>(5);
    MainLoop loop(world, {.headless = true});
    ASSERT_TRUE(loop.Open().Ok());
    loop.Run();
    // The frame that asks to quit is finished and counted.
    EXPECT_EQ(loop.FramesRun(), 5);
  }
  {
    World world;
    MainLoop loop(world, {.headless = true, .maxFrames = 100});
    ASSERT_TRUE(loop.Open().Ok());
    EXPECT_TRUE(loop.Step());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // The quit event ends this step early: it returns false and the frame is not counted, so the
    // count stays at 1.
    EXPECT_FALSE(loop.Step());
    EXPECT_EQ(loop.FramesRun(), 1);
  }
}

TEST(Pumps, RemovedByTheirRegistrationEvenWhileRunning) {
  World world;
  int a = 0, b = 0;
  // Declared before the first pump so that its callback can refer to it; it is filled in below,
  // before any frame runs.
  PumpRegistry::Registration second;
  auto first = world.Pumps().Add("first", [&] {
    ++a;
    second.Remove();  // removed before its turn in this very frame
  });
  second = world.Pumps().Add("second", [&] { ++b; });
  world.Tick(1.0 / 60);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
  { auto dropped = std::move(first); }
  // Destroying the moved registration has removed the first pump too, so this frame calls neither
  // and the count stays at 1.
  world.Tick(1.0 / 60);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(world.Pumps().Count(), 0u);
}

}  // namespace
}  // namespace engine
