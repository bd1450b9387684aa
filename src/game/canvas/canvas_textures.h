// Textures the canvas generates at start instead of loading assets: a soft
// round brush, a firmer one for the white pen (so white erases cleanly) and a
// warm paper grain. Deterministic, so tests and screenshots are repeatable.
// Pure functions; safe on any thread.
#pragma once

#include <memory>

#include "engine/image.h"

namespace quibbo {

// White pixels whose alpha is the brush shape, `size` x `size`.
std::shared_ptr<const engine::Image> MakeSoftBrush(int size = 64);
std::shared_ptr<const engine::Image> MakeWhiteBrush(int size = 64);
// An opaque paper texture around `base` with a faint grain.
std::shared_ptr<const engine::Image> MakePaperGrain(int width, int height,
                                                    engine::Color32 base = {255, 252, 245, 255});

}  // namespace quibbo
