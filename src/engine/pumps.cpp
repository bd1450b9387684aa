/*
 * Keeps the pumps in a shared State that the registry owns and each Registration refers to weakly,
 * so a handle can outlive the registry and then does nothing.
 */
#include "engine/pumps.h"

#include <algorithm>

#include "engine/guarded_call.h"

namespace engine {

PumpRegistry::Registration& PumpRegistry::Registration::operator=(Registration&& other) noexcept {
  if (this != &other) {
    // Drops the pump held so far; otherwise it would stay registered with no handle left to remove
    // it.
    Remove();
    state_ = std::move(other.state_);
    id_ = other.id_;
    // Ids start at 1, so 0 matches no entry.
    other.id_ = 0;
  }
  return *this;
}

void PumpRegistry::Registration::Remove() {
  if (auto state = state_.lock()) {
    std::erase_if(state->entries, [this](const auto& e) { return e->id == id_; });
  }
  state_.reset();
  id_ = 0;
}

bool PumpRegistry::Registration::Active() const {
  auto state = state_.lock();
  return state &&
         std::any_of(state->entries.begin(), state->entries.end(), [this](const auto& e) { return e->id == id_; });
}

PumpRegistry::Registration PumpRegistry::Add(std::string name, std::function<void()> pump) {
  std::uint64_t id = state_->nextId++;
  state_->entries.push_back(std::make_shared<Entry>(Entry{id, std::move(name), std::move(pump)}));
  return Registration(state_, id);
}

void PumpRegistry::RunAll() {
  // A snapshot: a pump may register or remove pumps while it runs.
  auto snapshot = state_->entries;
  // The snapshot shares ownership of the entries, so a pump that removes itself stays alive until
  // its call returns. The check against the live list skips a pump that an earlier one removed in
  // this pass.
  for (const auto& entry : snapshot) {
    bool stillRegistered = std::any_of(state_->entries.begin(), state_->entries.end(),
                                       [&](const auto& e) { return e == entry; });
    if (stillRegistered && entry->pump) GuardedCall(entry->pump, [&] { return "pump " + entry->name; });
  }
}

}  // namespace engine
