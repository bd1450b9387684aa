// The names bots play under: plausible Japanese nicknames, shuffled by the
// run's seed so that the bots of one run all differ. Pure; any thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quibbo::bot {

// `count` different names for the bots of a run; past the list's length a number tells them apart.
std::vector<std::string> BotNames(std::uint32_t seed, int count);

}  // namespace quibbo::bot
