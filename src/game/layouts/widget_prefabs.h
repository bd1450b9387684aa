// Prefabs the widgets make at run time: "Prefab/UI/ImageConfetti" (one
// confetti piece). Register them into every World that runs the game.
// Main thread only.
#pragma once

#include "engine/world.h"

namespace quibbo {

void RegisterWidgetPrefabs(engine::World& world);

}  // namespace quibbo
