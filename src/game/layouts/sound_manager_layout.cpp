/*
 * Ties the sound service's prefab name to a builder that gives the root one SoundManager
 * component.
 */
#include "game/layouts/sound_manager_layout.h"

#include "game/sound/sound_manager.h"

namespace quibbo {

void RegisterSoundManagerPrefab(engine::World& world) {
  world.RegisterPrefab(SoundManager::kPrefab,
                       [](engine::Object& root) { root.AddComponent<SoundManager>(kSoundManagerChannels); });
}

}  // namespace quibbo
