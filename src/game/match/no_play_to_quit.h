// The idle watch: while the local player is expected to act in a turn (set by
// the drawing controller and the guessing panel), time without any touch, key
// or held mouse button is counted; at 1.2 times the turn's time limit the
// player is taken out of the room, the saved counter "turns" grows by 2, and a
// message says why (its button leads to the title). Input resets the count at
// any time, watched or not. One instance, kept across scene loads; a newer one
// replaces the older. Main thread only.
#pragma once

#include "engine/behaviour.h"
#include "engine/world.h"

namespace quibbo {

class NoPlaytoQuit : public engine::Behaviour {
 public:
  static constexpr const char* kTitleScene = "SceneTitle";
  static constexpr const char* kTurnsKey = "turns";

  // The current instance, or null.
  static NoPlaytoQuit* I() { return instance_; }
  // Makes the watcher's object in `world` (it replaces any older one).
  static NoPlaytoQuit& Create(engine::World& world);

  bool watch = false;
  float noPlayTime = 0;

  void SetWatch(bool flag) { watch = flag; }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  static bool AnyInput();
  void TimeOut();

  static inline NoPlaytoQuit* instance_ = nullptr;
};

}  // namespace quibbo
