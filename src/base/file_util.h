// Whole-file reads and the crash-safe write that every store uses (prefs, the
// save file, the remote-configuration cache, rendered sounds).
// Free functions; safe from any thread for different paths.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/status.h"

namespace base {

// The whole file as bytes, or none when it cannot be read.
std::optional<std::string> ReadFile(const std::string& path);

// Replaces the file at `path` with `bytes` so that a crash or a full disk leaves
// either the old file or the new one, never a torn one: writes a temporary file
// in the same folder, flushes it to disk, then renames it over the old one.
// A failure (code kIoError) names the step and the system's reason.
Status WriteFileAtomic(const std::string& path, std::string_view bytes);

}  // namespace base
