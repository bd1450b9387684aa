// Times as the backend writes them and the game reads them (createdAt, Date
// values): ISO 8601 in UTC with milliseconds, "2024-05-01T12:34:56.789Z".
// One parser for the server and the game. Thread-safe.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace net::backend {

std::string FormatIsoTime(std::int64_t millisSinceEpoch);
// Accepts "YYYY-MM-DDTHH:MM:SS[.fff]Z"; none for anything else.
std::optional<std::int64_t> ParseIsoTime(const std::string& text);
std::int64_t NowMillis();

}  // namespace net::backend
