// The layout of the sound service's prefab "Prefab/System/SoundManager": one object
// with a SoundManager of eight effect channels. Main thread only.
#pragma once

#include "engine/world.h"

namespace quibbo {

inline constexpr int kSoundManagerChannels = 8;

void RegisterSoundManagerPrefab(engine::World& world);

}  // namespace quibbo
