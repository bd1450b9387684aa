// How stored objects look on the wire: their fields plus objectId, createdAt
// and updatedAt (ISO times), and "include" replacing pointers by the objects
// they point at (one level). Thread-safe.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "server/backend/access_rules.h"
#include "server/backend/api_error.h"
#include "server/backend/object_model.h"
#include "server/backend/storage.h"

namespace server::backend {

nlohmann::json ObjectJson(const StoredObject& object);
// The same, taking the fields over instead of copying them.
nlohmann::json ObjectJson(StoredObject&& object);

// Removes the fields of `object` that are not in `keys` (the query's keys);
// objectId, createdAt and updatedAt stay. Empty `keys`: all stay.
void KeepKeys(nlohmann::json& object, const std::vector<std::string>& keys);

// Replaces each pointer held in an `include` field of `objects` by the full
// object (as {"__type":"Object","className":...,fields...}); pointers to
// objects that no longer exist stay pointers; a user shows `reader` only
// what VisibleUser allows.
Status ExpandIncludes(Storage& storage, const Actor& reader, const std::vector<std::string>& include,
                      std::vector<nlohmann::json>& objects);

}  // namespace server::backend
