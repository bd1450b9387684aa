/*
 * Moves a row's text form into a StoredObject and parses its data without exceptions, so malformed
 * or non-object text ends up as an empty object.
 */
#include "server/backend/object_model.h"

namespace server::backend {

StoredObject ParseStored(StoredText&& text) {
  StoredObject object;
  object.className = std::move(text.className);
  object.objectId = std::move(text.objectId);
  object.owner = std::move(text.owner);
  object.createdAt = text.createdAt;
  object.updatedAt = text.updatedAt;
  object.data = nlohmann::json::parse(text.data, nullptr, false);
  if (!object.data.is_object()) object.data = nlohmann::json::object();
  return object;
}

}  // namespace server::backend
