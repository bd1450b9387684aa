// Registers the scene "ScenePlay" (its builder lays out the drawing panel, the
// guessing panel, the players panel and the scene's corners and banners, and
// attaches the controller) and the prefabs only the play scene makes (the chat
// bubble). Main thread only.
#pragma once

#include "engine/world.h"

namespace quibbo {

void RegisterScenePlay(engine::World& world);
// The scene's objects, made into `world` (what a load of "ScenePlay" runs).
void BuildScenePlay(engine::World& world);

}  // namespace quibbo
