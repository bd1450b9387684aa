// A player's state in one turn of a match, as published in the player's properties.
// Plain value type; any thread.
#pragma once

#include <cstdint>

namespace quibbo {

enum class Finish : std::int32_t {
  Null = 0,    // not answered yet
  Wrong = 1,   // answered wrong
  Right = 2,   // answered right
  Finish = 3,  // done for this turn (the drawer, or a guesser after the time is up)
  Entry = 4,   // joined while the turn was running
};

}  // namespace quibbo
