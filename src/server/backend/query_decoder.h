// Decodes a class query from its URL parameters (where, order, limit, skip,
// include, keys, count) into a Query, refusing anything it cannot answer exactly
// (code 102 for queries, 105 for names). Stateless; thread-safe.
#pragma once

#include <map>
#include <string>

#include "server/backend/api_error.h"
#include "server/backend/object_model.h"

namespace server::backend {

inline constexpr int kDefaultLimit = 100;
inline constexpr int kMaxLimit = 1000;

Result<Query> DecodeQuery(const std::string& className, const std::map<std::string, std::string>& params);

// Just the where clause (the JSON text of the "where" parameter).
Result<std::vector<Condition>> DecodeWhere(const std::string& whereText);

// Fields kept in their own columns rather than among the object's fields.
bool IsColumnField(const std::string& field);

}  // namespace server::backend
