/*
 * Turns a stored object into its wire JSON by writing objectId and both times over the stored
 * fields, so a stored field of the same name cannot show through.
 */
#include "server/backend/object_json.h"

#include "net/backend/iso_time.h"

namespace server::backend {

using nlohmann::json;

json ObjectJson(StoredObject&& object) {
  json out = std::move(object.data);
  if (!out.is_object()) out = json::object();
  out["objectId"] = std::move(object.objectId);
  out["createdAt"] = net::backend::FormatIsoTime(object.createdAt);
  out["updatedAt"] = net::backend::FormatIsoTime(object.updatedAt);
  return out;
}

json ObjectJson(const StoredObject& object) { return ObjectJson(StoredObject(object)); }

}  // namespace server::backend
