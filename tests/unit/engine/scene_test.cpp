// Scene loading at the end of the frame, objects kept across loads, and prefabs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/world.h"

namespace engine {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Writes its object's name and the callback into a shared journal, so a test can compare the order
// of events as one list. It holds only a reference, so the vector has to outlive the component.
class Counter : public Behaviour {
 public:
  explicit Counter(std::vector<std::string>& journal) : journal_(journal) {}

 protected:
  void Update() override { journal_.push_back(GetObject().Name() + ".Update"); }
  void OnDestroy() override { journal_.push_back(GetObject().Name() + ".OnDestroy"); }

 private:
  std::vector<std::string>& journal_;
};

class SceneLoading : public ::testing::Test {
 protected:
  SceneLoading() {
    // Registering only stores the builder. It runs when a load is carried out, and by then it
    // still needs the fixture it captured.
    world.RegisterScene("SceneA", [this](World& w) { w.CreateObject("a").AddComponent<Counter>(journal); });
    world.RegisterScene("SceneB", [this](World& w) { w.CreateObject("b").AddComponent<Counter>(journal); });
  }
  // Declared before world on purpose: members are destroyed in reverse order, so the journal still
  // exists while the world and its Counters go down.
  std::vector<std::string> journal;
  World world;
};

TEST_F(SceneLoading, LoadHappensAtTheEndOfTheFrame) {
  ASSERT_TRUE(world.LoadScene("SceneA"));
  EXPECT_TRUE(world.Roots().empty()) << "nothing is built before the frame ends";
  world.Tick(kFrame);
  EXPECT_EQ(world.ActiveSceneName(), "SceneA");
  ASSERT_NE(world.Find("a"), nullptr);
  world.Tick(kFrame);
  // Dropping the earlier entries leaves the journal with just the frame in which the load of
  // SceneB is carried out.
  journal.clear();

  ASSERT_TRUE(world.LoadScene("SceneB"));
  world.Tick(kFrame);
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Update", "a.OnDestroy"}))
      << "the old scene runs its last frame, then goes";
  EXPECT_EQ(world.Find("a"), nullptr);
  EXPECT_NE(world.Find("b"), nullptr);
  // The level clock restarts with the load, which comes after this tick's time has been counted.
  // The next tick then adds exactly one frame.
  EXPECT_FLOAT_EQ(world.Time().TimeSinceLevelLoad(), 0.0f);
  world.Tick(kFrame);
  EXPECT_FLOAT_EQ(world.Time().TimeSinceLevelLoad(), static_cast<float>(kFrame));
}

TEST_F(SceneLoading, KeptObjectsSurviveWithTheirChildren) {
  Object& service = world.CreateObject("service");
  service.AddComponent<Counter>(journal);
  Object& child = service.CreateChild("child");
  child.DontDestroyOnLoad();  // keeps its root, so the whole service
  Object& plain = world.CreateObject("plain");
  Weak<Object> plainHandle(plain);
  world.LoadScene("SceneA");
  world.Tick(kFrame);
  // Comparing addresses shows that the child is the same object, not one built anew.
  EXPECT_EQ(world.Find("service/child"), &child);
  // Objects made outside any scene builder go with the load as well, unless they are kept.
  EXPECT_FALSE(plainHandle);
  world.LoadScene("SceneB");
  world.Tick(kFrame);
  // The mark is not used up by the first load, so the service survives the second one too.
  EXPECT_NE(world.Find("service"), nullptr);
  EXPECT_EQ(world.Find("a"), nullptr);
}

TEST_F(SceneLoading, UnknownSceneIsRefusedAndTheLastRequestWins) {
  EXPECT_FALSE(world.LoadScene("NoSuchScene"));
  EXPECT_FALSE(world.SceneLoadPending());
  // No tick runs between the two requests, so the second replaces the first while it is still
  // pending.
  world.LoadScene("SceneA");
  world.LoadScene("SceneB");
  world.Tick(kFrame);
  EXPECT_EQ(world.ActiveSceneName(), "SceneB");
  EXPECT_EQ(world.Find("a"), nullptr);
}

TEST_F(SceneLoading, BuilderThatLoadsAnotherSceneLoadsItNextFrame) {
  // The request made inside the builder has to wait for the end of the next tick. SceneBounce is
  // therefore active for one whole frame before SceneA takes its place.
  world.RegisterScene("SceneBounce", [](World& w) {
    w.CreateObject("bounce");
    w.LoadScene("SceneA");
  });
  world.LoadScene("SceneBounce");
  world.Tick(kFrame);
  EXPECT_EQ(world.ActiveSceneName(), "SceneBounce");
  world.Tick(kFrame);
  EXPECT_EQ(world.ActiveSceneName(), "SceneA");
  EXPECT_EQ(world.Find("bounce"), nullptr);
}

TEST(Prefabs, InstantiateBuildsUnderTheParent) {
  World world;
  // The builder receives a root that already exists and only fills it. That root is named after
  // the last segment of the prefab path.
  world.RegisterPrefab("Prefab/UI/PanelMessage", [](Object& root) { root.CreateChild("Text"); });
  Object& canvas = world.CreateObject("Canvas");
  Object* panel = world.Instantiate("Prefab/UI/PanelMessage", &canvas);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->Name(), "PanelMessage");
  EXPECT_EQ(panel->Parent(), &canvas);
  EXPECT_EQ(world.Find("Canvas/PanelMessage/Text"), panel->Find("Text"));
  // An unknown prefab leaves no half-made object behind: the canvas still has its single child.
  EXPECT_EQ(world.Instantiate("Prefab/UI/Missing", &canvas), nullptr);
  EXPECT_EQ(canvas.ChildCount(), 1u);
}

}  // namespace
}  // namespace engine
