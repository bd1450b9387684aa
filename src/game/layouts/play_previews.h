// Scenes that show the play scene's own pieces with sample contents, for
// screenshots and look checks (`--scene ScenePreviewPlayHud`): the players
// panel with names, points and every kind of mark, a chat bubble, the final
// round's banner and the corners; ScenePreviewPlayAlone adds the draw-alone
// offer. No room is needed. Main thread only.
#pragma once

#include "engine/world.h"

namespace quibbo {

void RegisterPlayPreviews(engine::World& world);

}  // namespace quibbo
