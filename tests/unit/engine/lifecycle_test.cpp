// Behaviour lifecycle order and deferred destruction, driven through World::Tick.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/behaviour.h"
#include "engine/log.h"
#include "engine/world.h"

namespace engine {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Records each lifecycle call as "<tag>.<Call>" in a shared journal.
class Recorder : public Behaviour {
 public:
  // The journal is held by reference, so each test declares it before the World and it outlives
  // the behaviours.
  Recorder(std::vector<std::string>& journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}
  // Optional extra work, run after the Update entry is noted, so what it causes appears later in
  // the journal.
  std::function<void()> onUpdate;

 protected:
  void Awake() override { Note("Awake"); }
  void Start() override { Note("Start"); }
  void Update() override {
    Note("Update");
    if (onUpdate) onUpdate();
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* call) { journal_.push_back(tag_ + "." + call); }
  std::vector<std::string>& journal_;
  std::string tag_;
};

TEST(Lifecycle, CallsComeInFrameOrder) {
  std::vector<std::string> journal;
  World world;
  world.CreateObject("a").AddComponent<Recorder>(journal, "a");
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake"})) << "Awake runs when the behaviour is added";
  world.Tick(kFrame);
  world.Tick(kFrame);
  world.Find("a")->Destroy();
  EXPECT_EQ(journal.back(), "a.LateUpdate") << "destruction waits for the end of the frame";
  world.Tick(kFrame);
  // Start appears only in the first frame. The third frame adds just OnDestroy, because an object
  // marked for destruction gets no further Update or LateUpdate.
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.Start", "a.Update", "a.LateUpdate", "a.Update",
                                               "a.LateUpdate", "a.OnDestroy"}));
  EXPECT_EQ(world.Find("a"), nullptr);
}

TEST(Lifecycle, BehaviourAddedDuringUpdateStartsNextFrame) {
  std::vector<std::string> journal;
  World world;
  Object& host = world.CreateObject("host");
  auto& first = host.AddComponent<Recorder>(journal, "first");
  bool added = false;
  first.onUpdate = [&] {
    // The flag lets only the first Update add a behaviour; without it each frame would add
    // another.
    if (!std::exchange(added, true)) host.AddComponent<Recorder>(journal, "second");
  };
  world.Tick(kFrame);
  world.Tick(kFrame);
  // Awake runs inside the AddComponent call, in the middle of the first frame, but the newcomer is
  // left out of that frame's LateUpdate. In the next frame its Start comes before any Update, even
  // that of the older behaviour.
  EXPECT_EQ(journal, (std::vector<std::string>{"first.Awake", "first.Start", "first.Update", "second.Awake",
                                               "first.LateUpdate", "second.Start", "first.Update", "second.Update",
                                               "first.LateUpdate", "second.LateUpdate"}));
}

TEST(Lifecycle, DisabledOrInactiveBehavioursDoNotRunUntilBack) {
  std::vector<std::string> journal;
  World world;
  Object& parent = world.CreateObject("parent");
  auto& self = parent.CreateChild("child").AddComponent<Recorder>(journal, "c");
  self.SetEnabled(false);
  world.Tick(kFrame);
  EXPECT_EQ(journal, (std::vector<std::string>{"c.Awake"})) << "Start waits until enabled";
  self.SetEnabled(true);
  // The behaviour is enabled again but still must not run, since its parent is now inactive. Its
  // Start remains owed and comes once, in the last frame.
  parent.SetActive(false);
  world.Tick(kFrame);
  EXPECT_EQ(journal.size(), 1u) << "an inactive parent stops its children";
  parent.SetActive(true);
  world.Tick(kFrame);
  EXPECT_EQ(journal, (std::vector<std::string>{"c.Awake", "c.Start", "c.Update", "c.LateUpdate"}));
}

TEST(Lifecycle, DestroyTakesChildrenAndCallsOnDestroyChildrenFirst) {
  std::vector<std::string> journal;
  World world;
  Object& parent = world.CreateObject("parent");
  parent.AddComponent<Recorder>(journal, "parent");
  Object& child = parent.CreateChild("child");
  child.AddComponent<Recorder>(journal, "child");
  Weak<Object> childHandle(child);
  world.Tick(kFrame);
  // Drops the entries of the first frame, so the comparison below sees only what the destruction
  // causes.
  journal.clear();

  parent.Destroy();
  // Reading through this reference works because the object itself is kept until the end of the
  // next Tick; only the weak handle goes empty now.
  EXPECT_TRUE(child.IsDestroyed()) << "children are marked at once";
  EXPECT_FALSE(childHandle) << "handles go empty at the request";
  EXPECT_EQ(world.Find("parent"), nullptr) << "a doomed object is not found";
  world.Tick(kFrame);
  EXPECT_EQ(journal, (std::vector<std::string>{"child.OnDestroy", "parent.OnDestroy"}))
      << "no Update after the request; OnDestroy children first";
  EXPECT_TRUE(world.Roots().empty());
}

TEST(Lifecycle, DestroyingOneComponentKeepsTheObject) {
  std::vector<std::string> journal;
  World world;
  Object& host = world.CreateObject("host");
  auto& gone = host.AddComponent<Recorder>(journal, "gone");
  host.AddComponent<Recorder>(journal, "kept");
  world.Tick(kFrame);
  gone.Destroy();
  // The component leaves the lookup as soon as Destroy is called, although its OnDestroy runs only
  // at the end of the next frame, after the other component's LateUpdate.
  EXPECT_EQ(host.GetComponents<Recorder>().size(), 1u);
  journal.clear();
  world.Tick(kFrame);
  EXPECT_EQ(journal, (std::vector<std::string>{"kept.Update", "kept.LateUpdate", "gone.OnDestroy"}));
  EXPECT_EQ(host.ComponentCount(), 1u);
}

// OnDestroy that destroys another object or makes a child: all is settled at the end of the frame.
class Chain : public Behaviour {
 public:
  explicit Chain(Object* next) : next_(next) {}

 protected:
  void OnDestroy() override {
    // The weak handle gives null if the next object is already gone, so the order of destruction
    // does not matter.
    if (Object* n = next_.Get()) n->Destroy();
    // The child is made on an object that is itself being destroyed, so the cleanup has to cope
    // with a tree that grows under it.
    GetObject().CreateChild("late");
  }

 private:
  Weak<Object> next_;
};

TEST(Lifecycle, DestructionRequestedInOnDestroyFinishesInTheSameFrame) {
  World world;
  // Built from the end of the chain backwards, since each Chain needs its target to exist.
  Object& third = world.CreateObject("third");
  Object& second = world.CreateObject("second");
  second.AddComponent<Chain>(&third);
  Object& first = world.CreateObject("first");
  first.AddComponent<Chain>(&second);
  world.CreateObject("bystander");
  // Only the first object is destroyed directly. Its OnDestroy asks for the second, whose
  // OnDestroy asks for the third, and one Tick must work through all three requests.
  first.Destroy();
  world.Tick(kFrame);
  ASSERT_EQ(world.Roots().size(), 1u);
  EXPECT_EQ(world.Roots()[0]->Name(), "bystander");
}

class Thrower : public Behaviour {
 protected:
  void Update() override { throw std::runtime_error("boom"); }
};

TEST(Lifecycle, ThrowingUpdateIsLoggedAndOthersGoOn) {
  std::vector<std::string> journal, errors;
  // The sink refers to locals of this test. Each line is copied into a string, because a
  // string_view does not own its text.
  SetLogSink([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::Error) errors.emplace_back(line);
  });
  World world;
  world.CreateObject("bad").AddComponent<Thrower>();
  // Added after the throwing object, so it would be the one skipped if the exception ended the
  // update pass.
  world.CreateObject("good").AddComponent<Recorder>(journal, "good");
  world.Tick(kFrame);
  // Taken out before the checks: a failed ASSERT returns at once and would leave a sink referring
  // to dead locals.
  SetLogSink(nullptr);
  ASSERT_EQ(errors.size(), 1u);
  // The log line must name both the call and the object as well as the exception's own text.
  EXPECT_NE(errors[0].find("Update of bad"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("boom"), std::string::npos) << errors[0];
  EXPECT_EQ(journal.back(), "good.LateUpdate");
}

}  // namespace
}  // namespace engine
