/*
 * The component must already be attached to an object, since both calls go through it.
 */
#include "engine/component.h"

#include "engine/object.h"
#include "engine/world.h"

namespace engine {

World& Component::GetWorld() const { return object_->GetWorld(); }

void Component::Destroy() { GetWorld().RequestDestroy(*this); }

}  // namespace engine
