#include "server/backend/object_json.h"

#include <algorithm>
#include <map>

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

namespace {

bool IsPointer(const json& v) {
  return v.is_object() && v.value("__type", "") == "Pointer" && v.contains("className") &&
         v["className"].is_string() && v.contains("objectId") && v["objectId"].is_string();
}

}  // namespace

Status ExpandIncludes(Storage& storage, const Actor& reader, const std::vector<std::string>& include,
                      std::vector<json>& objects) {
  for (const auto& field : include) {
    // One lookup per class rather than one per object.
    std::map<std::string, std::vector<std::string>> idsByClass;
    for (const auto& object : objects) {
      auto it = object.find(field);
      if (it != object.end() && IsPointer(*it)) {
        idsByClass[(*it)["className"].get<std::string>()].push_back((*it)["objectId"].get<std::string>());
      }
    }
    std::map<std::pair<std::string, std::string>, json> found;
    for (auto& [className, ids] : idsByClass) {
      // A page of doodles often has few authors.
      std::sort(ids.begin(), ids.end());
      ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
      auto many = storage.GetMany(className, ids);
      if (!many) return many.Error();
      for (auto& target : *many) {
        std::string id = target.objectId;
        json full = ObjectJson(std::move(target));
        full["__type"] = "Object";
        full["className"] = className;
        if (className == kUserClass) full = VisibleUser(reader, id, std::move(full));
        found[{className, std::move(id)}] = std::move(full);
      }
    }
    for (auto& object : objects) {
      auto it = object.find(field);
      if (it == object.end() || !IsPointer(*it)) continue;
      auto hit = found.find({(*it)["className"].get<std::string>(), (*it)["objectId"].get<std::string>()});
      if (hit != found.end()) *it = hit->second;
    }
  }
  return OkStatus();
}

void KeepKeys(json& object, const std::vector<std::string>& keys) {
  if (keys.empty()) return;
  for (auto it = object.begin(); it != object.end();) {
    const std::string& name = it.key();
    bool kept = name == "objectId" || name == "createdAt" || name == "updatedAt" ||
                std::find(keys.begin(), keys.end(), name) != keys.end();
    it = kept ? std::next(it) : object.erase(it);
  }
}

}  // namespace server::backend
