// Splits and percent-decodes the query string of a request target
// ("/parse/login?username=a&password=b"). Stateless; thread-safe.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace server::http {

// Parameters by name; a repeated name keeps its last value. '+' decodes to a space.
std::map<std::string, std::string> ParseQueryString(std::string_view target);
std::string PercentDecode(std::string_view text);
// Escapes everything but unreserved characters, so PercentDecode gives the text back.
std::string PercentEncode(std::string_view text);

}  // namespace server::http
