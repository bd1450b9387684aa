// One finger on the screen as the game sees it each frame: its phase, its
// position in screen pixels (origin bottom-left, y up) and its movement since
// the previous frame. The mouse's left button is a finger too. Plain values.
#pragma once

#include <cstdint>

#include "engine/render/vector_math.h"

namespace engine {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
  std::int64_t fingerId = 0;
  Vec2 position;
  Vec2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
