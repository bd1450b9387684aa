/*
 * Builds the parsed reads on top of the text reads that each storage implements: fetch the stored
 * text, pass on an error unchanged, otherwise parse each object. Nothing is cached or locked here.
 */
#include "server/backend/storage.h"

namespace server::backend {

Result<StoredObject> Storage::Get(const std::string& className, const std::string& objectId) {
  auto text = GetText(className, objectId);
  if (!text) return text.Error();
  return ParseStored(std::move(*text));
}

// The count is taken over from the storage's result, not computed from the objects returned.
Result<QueryResult> Storage::Find(const Query& query) {
  auto text = FindText(query);
  if (!text) return text.Error();
  QueryResult out;
  out.count = text->count;
  out.objects.reserve(text->objects.size());
  for (auto& object : text->objects) out.objects.push_back(ParseStored(std::move(object)));
  return out;
}

// Objects keep the order GetManyText gave them, so match them by id, not by position.
Result<std::vector<StoredObject>> Storage::GetMany(const std::string& className,
                                                   const std::vector<std::string>& objectIds) {
  auto text = GetManyText(className, objectIds);
  if (!text) return text.Error();
  std::vector<StoredObject> out;
  out.reserve(text->size());
  for (auto& object : *text) out.push_back(ParseStored(std::move(object)));
  return out;
}

}  // namespace server::backend
