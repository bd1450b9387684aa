// Scenes that show each overlay panel and the house advertisement over a title-like
// backdrop, for screenshots and looking at the panels (`--scene ScenePreviewMessage`).
// Main thread only.
#pragma once

#include "engine/world.h"

namespace quibbo {

// ScenePreviewMessage, ScenePreviewYesNo, ScenePreviewNetError, ScenePreviewNoNet,
// ScenePreviewLoading, ScenePreviewHouseAd.
void RegisterPanelPreviews(engine::World& world);

}  // namespace quibbo
