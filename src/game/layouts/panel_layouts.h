// The layouts of the overlay panels "Prefab/UI/PanelMessage", "Prefab/UI/PanelNetError"
// and "Prefab/UI/PanelLoading": their objects, the no-network texts and the spinning
// symbol. Main thread only.
#pragma once

#include "engine/world.h"

namespace quibbo {

void RegisterPanelPrefabs(engine::World& world);

}  // namespace quibbo
