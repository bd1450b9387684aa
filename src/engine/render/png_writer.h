// Writes an engine::Image as a PNG file (screenshots, tool output).
// Thread-safe: no shared state.
#pragma once

#include <string>

#include "engine/image.h"

namespace engine {

// Empty on success, else the reason.
std::string WritePng(const std::string& path, const Image& image);

}  // namespace engine
