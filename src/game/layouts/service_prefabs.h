// Registers the prefabs of the sound service and the message, error and loading
// panels with the world, so scenes can make them by resource name. Main thread only.
#pragma once

#include "engine/world.h"

namespace quibbo {

void RegisterServicePrefabs(engine::World& world);

}  // namespace quibbo
