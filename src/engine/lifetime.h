// The liveness of an engine object or component, and weak handles to them.
// A completion (network reply, button, delayed action) holds a Weak<T> or is
// wrapped with IfAlive so that it never runs against a destroyed target: a
// handle goes empty the moment Destroy is requested, and stays safe after the
// memory is freed at the end of the frame. Main thread only.
#pragma once

#include <memory>
#include <utility>

namespace engine {

class LifeToken {
 public:
  LifeToken() : alive_(std::make_shared<bool>(true)) {}
  LifeToken(const LifeToken&) = delete;
  LifeToken& operator=(const LifeToken&) = delete;

  bool Alive() const { return *alive_; }
  void End() { *alive_ = false; }
  std::weak_ptr<const bool> Watch() const { return alive_; }

 private:
  std::shared_ptr<bool> alive_;
};

// T is Object or a Component type: anything with `const LifeToken& Lifetime() const`.
template <class T>
class Weak {
 public:
  Weak() = default;
  Weak(T* target) : target_(target) {  // NOLINT: implicit on purpose, like a pointer
    if (target_) alive_ = target_->Lifetime().Watch();
  }
  Weak(T& target) : Weak(&target) {}  // NOLINT

  // The target, or null once it is destroyed (or destroy was requested).
  T* Get() const {
    auto alive = alive_.lock();
    return alive && *alive ? target_ : nullptr;
  }
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const { return Get(); }
  void Reset() { *this = Weak(); }

 private:
  T* target_ = nullptr;
  std::weak_ptr<const bool> alive_;
};

// Wraps `fn` so that calling the result does nothing once `owner` is gone.
template <class T, class F>
auto IfAlive(T& owner, F fn) {
  return [handle = Weak<T>(&owner), fn = std::move(fn)](auto&&... args) mutable {
    if (handle.Get()) fn(std::forward<decltype(args)>(args)...);
  };
}

}  // namespace engine
