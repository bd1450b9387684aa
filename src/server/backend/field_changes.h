// Decodes the body of a create or update (plain values, Pointer and Date
// values, and the Increment, AddUnique, Remove and Delete operations) and
// applies the changes to an object's fields, keeping every field's type.
// Stateless; thread-safe.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "server/backend/api_error.h"
#include "server/backend/object_model.h"

namespace server::backend {

// `body` must be a JSON object of field names to values or operations; its
// values move into the changes (a doodle's strokes are not copied).
Result<std::vector<FieldChange>> DecodeChanges(nlohmann::json body);

// The stored type of a value: "int", "double", "string", "bool", "array",
// "object", "null", "date", "pointer<Class>".
std::string TypeOf(const nlohmann::json& value);

// Applies the changes in order to `fields` (a JSON object); on an error
// (111 for a wrong type) `fields` may be partly changed and must be dropped.
Status ApplyChanges(nlohmann::json& fields, const std::vector<FieldChange>& changes);
// The same, moving the values set into `fields` instead of copying them.
Status ApplyChanges(nlohmann::json& fields, std::vector<FieldChange>&& changes);

}  // namespace server::backend
