// Writes an engine::Image as a PNG file (screenshots, tool output).
// Thread-safe: no shared state.
#pragma once

#include <string>

#include "base/status.h"
#include "engine/image.h"

namespace engine {

base::Status WritePng(const std::string& path, const Image& image);

}  // namespace engine
