// A small drawing for tests that store or replay one: five short lines in
// different colours, enough to be accepted as a doodle and replayed.
#pragma once

#include <cstdint>
#include <vector>

namespace quibbo::testing {

// The stored words of five short lines (colours 0-4, the first pen), 0.1 s apart.
std::vector<std::int32_t> FiveShortLines();

}  // namespace quibbo::testing
