// Weak handles and guarded completions never reach a destroyed target.
#include <gtest/gtest.h>

#include <functional>

#include "engine/behaviour.h"
#include "engine/world.h"

namespace engine {
namespace {

// The counter lives in the component itself, so a late callback that adds to it really touches the
// target's memory.
class Listener : public Behaviour {
 public:
  int replies = 0;
};

TEST(WeakHandle, EmptyFromTheRequestAndSafeAfterTheMemoryIsGone) {
  World world;
  Object& o = world.CreateObject("o");
  auto& listener = o.AddComponent<Listener>();
  Weak<Object> object(o);
  Weak<Listener> behaviour(listener);
  Weak<Listener> none;
  EXPECT_EQ(object.Get(), &o);
  EXPECT_EQ(behaviour.Get(), &listener);
  EXPECT_FALSE(none);

  o.Destroy();
  // The handles turn empty at the request, before any tick has freed the object. Destroying the
  // object empties the handle to its component too.
  EXPECT_FALSE(object);
  EXPECT_FALSE(behaviour);
  world.Tick(1.0 / 60);  // frees the memory
  EXPECT_EQ(object.Get(), nullptr);
  EXPECT_EQ(behaviour.Get(), nullptr);
}

TEST(WeakHandle, HandleOutlivesTheWorld) {
  // Declared outside the world's scope, so it is tested after the world and all its objects are
  // gone.
  Weak<Object> handle;
  {
    World world;
    handle = Weak<Object>(world.CreateObject("o"));
    EXPECT_TRUE(handle);
  }
  EXPECT_FALSE(handle);
}

TEST(IfAlive, CompletionAfterDestroyDoesNothing) {
  World world;
  auto& listener = world.CreateObject("o").AddComponent<Listener>();
  int total = 0;
  std::function<void(int)> reply = IfAlive(listener, [&total, &listener](int n) {
    listener.replies += n;  // touching the target: freed memory if the guard failed
    total += n;
  });
  reply(2);
  EXPECT_EQ(listener.replies, 2);
  // Replies are tried at both stages: 3 after the request and 5 after the tick. Both are dropped,
  // so the total stays at 2.
  listener.Destroy();
  reply(3);
  world.Tick(1.0 / 60);
  reply(5);
  EXPECT_EQ(total, 2);
}

}  // namespace
}  // namespace engine
