// The base of every scene object that runs as a state machine on the frame
// loop (the play scene controller, the chat bubble): one current state method
// and a step counter that restarts at 0 whenever a state method is assigned.
// The engine's per-frame Update calls the object's own GameUpdate.
// Main thread only.
#pragma once

#include <cstdint>

#include "engine/behaviour.h"

namespace quibbo {

class GameBehaviour;

// A state method: an instance method of a GameBehaviour subclass bound to its
// object, or none. Comparable, so a controller can ask which state it is in.
class StateMethod {
 public:
  StateMethod() = default;
  template <class T>
  StateMethod(T* self, void (T::*method)())
      : self_(self), method_(static_cast<void (GameBehaviour::*)()>(method)) {}

  void operator()() const {
    if (self_ && method_) (self_->*method_)();
  }
  bool operator==(const StateMethod&) const = default;

 private:
  GameBehaviour* self_ = nullptr;
  void (GameBehaviour::*method_)() = nullptr;
};

class GameBehaviour : public engine::Behaviour {
 public:
  // The current state method as a property: assigning one, even the one it
  // already holds, sets `step` to 0.
  class StateMethodProperty {
   public:
    explicit StateMethodProperty(std::int32_t& step) : step_(step) {}
    StateMethodProperty(const StateMethodProperty&) = delete;
    StateMethodProperty& operator=(const StateMethodProperty&) = delete;

    StateMethodProperty& operator=(StateMethod method) {
      value_ = method;
      step_ = 0;
      return *this;
    }
    void operator()() const { value_(); }
    const StateMethod& Get() const { return value_; }
    bool operator==(const StateMethod& other) const { return value_ == other; }

   private:
    StateMethod value_;
    std::int32_t& step_;
  };

  GameBehaviour() { stateMethod = State(&GameBehaviour::StateNone); }

  StateMethodProperty stateMethod{step};
  // Frames or sub-steps counted by the current state.
  std::int32_t step = 0;

  // The empty state method.
  void StateNone() {}

  // Binds one of this object's own methods as a state method:
  // `stateMethod = State(&ScenePlay::StateMatching);`
  template <class T>
  StateMethod State(void (T::*method)()) {
    return StateMethod(static_cast<T*>(this), method);
  }

 protected:
  // Called once per frame while the behaviour runs; as a rule it calls stateMethod().
  virtual void GameUpdate() = 0;

 private:
  void Update() final { GameUpdate(); }
};

}  // namespace quibbo
