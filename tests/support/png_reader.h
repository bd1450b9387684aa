// Reads a PNG file into an engine::Image (RGBA8), for tests that check
// screenshots. Any thread.
#pragma once

#include <optional>
#include <string>

#include "engine/image.h"

namespace quibbo::testing {

// The image, or nothing when the file is missing or not a PNG.
std::optional<engine::Image> ReadPng(const std::string& path);

}  // namespace quibbo::testing
