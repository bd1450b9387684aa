/*
 * Keeps scheduled actions in entries_; RunDue moves the due ones to running_, sorts them and calls
 * them one by one. An action may itself call Add or Cancel, so Add touches only entries_ while
 * Cancel searches both lists. CanRun is checked when the entries are split and again just before
 * each call, because an earlier action may have disabled a later one's owner.
 */
#include "engine/delayed_actions.h"

#include <algorithm>
#include <string>

#include "engine/guarded_call.h"
#include "engine/object.h"

namespace engine {

bool DelayedActions::CanRun(const Entry& e) {
  Behaviour* owner = e.owner.Get();
  return owner && e.action && owner->generation_ == e.generation && owner->IsActiveAndEnabled();
}

std::uint64_t DelayedActions::Add(Behaviour& owner, double due, std::function<void()> action) {
  if (!owner.IsActiveAndEnabled() || !action) return 0;
  std::uint64_t id = nextId_++;
  entries_.push_back({id, due, Weak<Behaviour>(&owner), owner.generation_, std::move(action)});
  return id;
}

void DelayedActions::Cancel(std::uint64_t id) {
  auto drop = [id](Entry& e) {
    if (e.id == id) e.action = nullptr;
  };
  std::for_each(entries_.begin(), entries_.end(), drop);
  std::for_each(running_.begin(), running_.end(), drop);
}

void DelayedActions::RunDue(double now) {
  std::vector<Entry> waiting;
  running_.clear();
  for (Entry& e : entries_) {
    if (!CanRun(e)) continue;
    (e.due <= now ? running_ : waiting).push_back(std::move(e));
  }
  entries_ = std::move(waiting);
  std::stable_sort(running_.begin(), running_.end(), [](const Entry& l, const Entry& r) { return l.due < r.due; });
  // Index loop: an action may cancel another one in running_.
  for (std::size_t i = 0; i < running_.size(); ++i) {
    if (!CanRun(running_[i])) continue;
    // Moved out first, so a Cancel or Clear from inside the action cannot destroy the function
    // while it runs.
    auto action = std::move(running_[i].action);
    running_[i].action = nullptr;
    // Fetched before the call, because the weak handle turns null if the action destroys its
    // owner.
    Object& owner = running_[i].owner->GetObject();
    GuardedCall(action, [&] { return "a delayed action of " + owner.Path(); });
  }
  running_.clear();
}

void DelayedActions::Clear() {
  entries_.clear();
  running_.clear();
}

}  // namespace engine
