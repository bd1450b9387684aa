/*
 * Switches a behaviour on and off and queues its delayed actions with the World, which holds the
 * clock they are timed against.
 */
#include "engine/behaviour.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/world.h"

namespace engine {

void Behaviour::SetEnabled(bool enabled) {
  // Setting the same state again changes nothing, so pending delayed actions survive it.
  if (enabled == enabled_) return;
  if (!enabled) Interrupt();
  enabled_ = enabled;
}

bool Behaviour::IsActiveAndEnabled() const { return enabled_ && !IsDestroyed() && GetObject().ActiveInHierarchy(); }

std::uint64_t Behaviour::Delay(float seconds, std::function<void()> action) {
  World& world = GetWorld();
  if (!IsActiveAndEnabled()) {
    // It could never run: a disabled or deactivated behaviour drops its delayed actions.
    LogWarning("delayed action refused: a behaviour of " + GetObject().Path() + " is not running");
    return 0;
  }
  // The due time is absolute: at 12.5 s, a delay of 2 is due at 14.5, and a negative one at 12.5.
  return world.Delays().Add(*this, world.Time().TimePrecise() + std::max(0.0f, seconds), std::move(action));
}

void Behaviour::CancelDelay(std::uint64_t id) { GetWorld().Delays().Cancel(id); }

}  // namespace engine
