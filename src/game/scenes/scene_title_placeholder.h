// A stand-in for the title scene until the real one lands: logs that the title
// started (the render system paints the paper). Main thread only.
#pragma once

#include "engine/world.h"

namespace quibbo {

// Builds the placeholder "SceneTitle" into `world` (register it as the scene's builder).
void BuildSceneTitlePlaceholder(engine::World& world);

}  // namespace quibbo
