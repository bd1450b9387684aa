// A component with a per-frame life: Awake when added, Start before its first
// Update, Update and LateUpdate every frame while enabled and its object is
// active, OnDestroy when destroyed. Delayed actions belong to a behaviour and
// are dropped when it is disabled, deactivated or destroyed. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/component.h"

namespace engine {

class Behaviour : public Component {
 public:
  bool Enabled() const { return enabled_; }
  // Disabling stops Update and LateUpdate and cancels this behaviour's delayed actions.
  void SetEnabled(bool enabled);
  // Enabled, not destroyed, and its object active in the hierarchy.
  bool IsActiveAndEnabled() const;

  // Runs `action` once after `seconds` of game time, unless this behaviour is
  // disabled, deactivated or destroyed first. Returns an id for CancelDelay.
  std::uint64_t Delay(float seconds, std::function<void()> action);
  void CancelDelay(std::uint64_t id);

 protected:
  virtual void Awake() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDestroy() {}

 private:
  friend class World;
  friend class Object;
  friend class DelayedActions;

  // Ends every pending delayed action of this behaviour.
  void Interrupt() { ++generation_; }

  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  std::uint64_t generation_ = 0;
  std::size_t registryIndex_ = 0;
};

}  // namespace engine
