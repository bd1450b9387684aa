// Small file helpers shared by the engine's stores.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The whole file as bytes, or none when it cannot be read.
std::optional<std::string> ReadFile(const std::string& path);

// Replaces the file at `path` with `bytes` so that a crash or a full disk leaves
// either the old file or the new one, never a torn one: writes a temporary file
// in the same folder, flushes it to disk, then renames it over the old one.
// Returns an empty string on success, else the reason.
std::string WriteFileAtomic(const std::string& path, std::string_view bytes);

}  // namespace engine
