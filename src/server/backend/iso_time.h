// Times as the backend writes them: ISO 8601 in UTC with milliseconds,
// "2024-05-01T12:34:56.789Z". Thread-safe.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace server::backend {

std::string FormatIsoTime(std::int64_t millisSinceEpoch);
// Accepts "YYYY-MM-DDTHH:MM:SS[.fff]Z"; none for anything else.
std::optional<std::int64_t> ParseIsoTime(const std::string& text);
std::int64_t NowMillis();

}  // namespace server::backend
