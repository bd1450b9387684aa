// Actions that run once after a delay of game time, each owned by a behaviour:
// an action whose owner was destroyed, disabled or deactivated after it was
// scheduled is dropped, never run. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/behaviour.h"
#include "engine/lifetime.h"

namespace engine {

class DelayedActions {
 public:
  // Runs `action` at the first frame whose game time reaches `due`; 0 when the
  // owner cannot run actions now (disabled, inactive or destroyed).
  std::uint64_t Add(Behaviour& owner, double due, std::function<void()> action);
  void Cancel(std::uint64_t id);
  // Runs every due action in due order (then in the order added). Actions
  // added while running wait for the next call.
  void RunDue(double now);
  std::size_t Pending() const { return entries_.size(); }
  void Clear();

 private:
  struct Entry {
    std::uint64_t id;
    double due;
    Weak<Behaviour> owner;
    std::uint64_t generation;
    std::function<void()> action;
  };
  static bool CanRun(const Entry& e);

  std::vector<Entry> entries_;
  std::vector<Entry> running_;
  std::uint64_t nextId_ = 1;
};

}  // namespace engine
