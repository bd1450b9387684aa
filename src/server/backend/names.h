// The one check for class and field names: ^[A-Za-z_][A-Za-z0-9_]{0,63}$.
// Names that pass may appear in SQL text (JSON paths, index expressions);
// everything else reaches SQL only as a bound parameter. Thread-safe.
#pragma once

#include <string_view>

namespace server::backend {

bool IsValidName(std::string_view name);

// Field names the server keeps itself; a body may not set them.
bool IsReservedField(std::string_view name);

}  // namespace server::backend
