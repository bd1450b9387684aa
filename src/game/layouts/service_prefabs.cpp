/*
 * Gathers the service prefabs in one call, to be made before a scene needs them.
 */
#include "game/layouts/service_prefabs.h"

#include "game/layouts/panel_layouts.h"
#include "game/layouts/sound_manager_layout.h"

namespace quibbo {

void RegisterServicePrefabs(engine::World& world) {
  RegisterSoundManagerPrefab(world);
  RegisterPanelPrefabs(world);
}

}  // namespace quibbo
