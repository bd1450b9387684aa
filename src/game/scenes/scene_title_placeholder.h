// A stand-in for the title scene until the real one lands. It brings the
// long-lived services (EnsureServiceObjects), sets the frame rate, seeds the
// shared generator, starts the music, waits until the backend account is
// ready and then connects to the room service without joining a room (mode
// None), and shows what the services report and how many players are active.
// Failures show in the services' own error panels. Main thread only.
#pragma once

#include "engine/world.h"

namespace quibbo {

// Builds the placeholder "SceneTitle" into `world` (register it as the scene's builder).
void BuildSceneTitlePlaceholder(engine::World& world);

}  // namespace quibbo
