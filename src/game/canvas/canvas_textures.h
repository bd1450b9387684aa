// Textures the canvas generates at start instead of loading assets: a round
// marker brush, one for the white pen with a faint darker rim (so a white line
// shows on the paper) and a warm paper grain. Deterministic, so tests and screenshots are repeatable.
// Pure functions; safe on any thread.
#pragma once

#include <memory>

#include "engine/image.h"

namespace quibbo {

// Alpha is the brush shape; colour tints the ink (white: none). `size` x `size`.
std::shared_ptr<const engine::Image> MakeSoftBrush(int size = 64);
std::shared_ptr<const engine::Image> MakeWhiteBrush(int size = 64);
// An opaque paper texture around `base` with a faint grain.
std::shared_ptr<const engine::Image> MakePaperGrain(int width, int height,
                                                    engine::Color32 base = {255, 252, 245, 255});

}  // namespace quibbo
