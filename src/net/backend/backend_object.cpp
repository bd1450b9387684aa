#include "net/backend/backend_object.h"

#include <algorithm>

namespace net::backend {

using nlohmann::json;

namespace {

bool IsOp(const json& v, const char* name) { return v.is_object() && v.value("__op", "") == name; }

// Two integers stay an integer, since GetInt rejects floating-point values: 2 + 3 gives 5, while 2
// + 0.5 gives 2.5.
json Sum(const json& a, const json& b) {
  if (a.is_number_integer() && b.is_number_integer()) return a.get<std::int64_t>() + b.get<std::int64_t>();
  return a.get<double>() + b.get<double>();
}

json Negated(const json& amount) {
  if (amount.is_number_integer()) return -amount.get<std::int64_t>();
  return -amount.get<double>();
}

bool IsMeta(const std::string& key) { return key == "objectId" || key == "createdAt" || key == "updatedAt"; }

}  // namespace

BackendObject::BackendObject(std::string className, std::string objectId)
    : className_(std::move(className)), objectId_(std::move(objectId)) {}

bool BackendObject::Has(const std::string& key) const { return fields_.contains(key); }

// The pointer leads into fields_, so do not keep it across a change to the object.
const json* BackendObject::Raw(const std::string& key) const {
  auto it = fields_.find(key);
  return it == fields_.end() ? nullptr : &*it;
}

std::optional<std::int64_t> BackendObject::GetInt(const std::string& key) const {
  const json* v = Raw(key);
  if (v == nullptr || !v->is_number_integer()) return std::nullopt;
  return v->get<std::int64_t>();
}

std::optional<double> BackendObject::GetDouble(const std::string& key) const {
  const json* v = Raw(key);
  if (v == nullptr || !v->is_number()) return std::nullopt;
  return v->get<double>();
}

std::optional<std::string> BackendObject::GetString(const std::string& key) const {
  const json* v = Raw(key);
  if (v == nullptr || !v->is_string()) return std::nullopt;
  return v->get<std::string>();
}

// One element that is not a string voids the whole read; an empty array gives an empty vector.
std::optional<std::vector<std::string>> BackendObject::GetStrings(const std::string& key) const {
  const json* v = Raw(key);
  if (v == nullptr || !v->is_array()) return std::nullopt;
  std::vector<std::string> out;
  for (const auto& item : *v) {
    if (!item.is_string()) return std::nullopt;
    out.push_back(item.get<std::string>());
  }
  return out;
}

std::optional<std::vector<std::int64_t>> BackendObject::GetInts(const std::string& key) const {
  const json* v = Raw(key);
  if (v == nullptr || !v->is_array()) return std::nullopt;
  std::vector<std::int64_t> out;
  for (const auto& item : *v) {
    if (!item.is_number_integer()) return std::nullopt;
    out.push_back(item.get<std::int64_t>());
  }
  return out;
}

// Builds a new object on each call, so edits to it do not reach this one. A pointer yields class
// and id only; an included object also gets its fields.
std::shared_ptr<BackendObject> BackendObject::GetObject(const std::string& key) const {
  const json* v = Raw(key);
  if (v == nullptr || !v->is_object() || !v->contains("className") || !v->contains("objectId")) return nullptr;
  auto object = std::make_shared<BackendObject>(v->value("className", ""), v->value("objectId", ""));
  if (v->value("__type", "") == "Object") object->ApplyServerFields(*v);
  return object;
}

// Overrides any operation pending for the key, as the final value is now known.
void BackendObject::Set(const std::string& key, json value) {
  fields_[key] = value;
  pending_[key] = std::move(value);
}

void BackendObject::SetPointer(const std::string& key, const BackendObject& target) {
  Set(key, target.PointerJson());
}

void BackendObject::Increment(const std::string& key, std::int64_t amount) { IncrementBy(key, amount); }
void BackendObject::Increment(const std::string& key, double amount) { IncrementBy(key, amount); }

// An absent or non-numeric field starts from the amount. On the pending side, +2 then +3 is sent
// as one increment of 5, while a set to 10 then +3 is sent as the value 13.
void BackendObject::IncrementBy(const std::string& key, const json& amount) {
  auto it = fields_.find(key);
  fields_[key] = (it != fields_.end() && it->is_number()) ? Sum(*it, amount) : amount;
  auto p = pending_.find(key);
  if (p == pending_.end()) {
    pending_[key] = {{"__op", "Increment"}, {"amount", amount}};
  } else if (IsOp(p->second, "Increment")) {
    p->second["amount"] = Sum(p->second["amount"], amount);
  } else {
    p->second = fields_[key];  // a set or delete before: the value is known
  }
}

// Equal items are added once, both in the local list and in the operation. A field that holds no
// array is replaced by an empty one first.
void BackendObject::AddUnique(const std::string& key, const json& item) {
  json& list = fields_[key];
  if (!list.is_array()) list = json::array();
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
  auto p = pending_.find(key);
  if (p == pending_.end()) {
    pending_[key] = {{"__op", "AddUnique"}, {"objects", {item}}};
  } else if (IsOp(p->second, "AddUnique")) {
    json& objects = p->second["objects"];
    if (std::find(objects.begin(), objects.end(), item) == objects.end()) objects.push_back(item);
  } else {
    p->second = list;  // mixed with another change: send the list as it is now
  }
}

// Drops every equal item from the local list. The operation is recorded even when none was there,
// because the server's list may hold it.
void BackendObject::Remove(const std::string& key, const json& item) {
  json& list = fields_[key];
  if (!list.is_array()) list = json::array();
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
  auto p = pending_.find(key);
  if (p == pending_.end()) {
    pending_[key] = {{"__op", "Remove"}, {"objects", {item}}};
  } else if (IsOp(p->second, "Remove")) {
    p->second["objects"].push_back(item);
  } else {
    p->second = list;
  }
}

void BackendObject::DeleteField(const std::string& key) {
  fields_.erase(key);
  pending_[key] = {{"__op", "Delete"}};
}

json BackendObject::PendingBody() const {
  const Changes& next = retries_.empty() ? pending_ : retries_.front();
  json body = json::object();
  for (const auto& [key, value] : next) body[key] = value;
  return body;
}

json BackendObject::TakePendingBody() {
  json body = PendingBody();
  if (retries_.empty()) {
    pending_.clear();
  } else {
    retries_.pop_front();
  }
  return body;
}

void BackendObject::RestorePending(const json& sent) {
  Changes changes;
  for (const auto& [key, value] : sent.items()) changes[key] = value;
  if (!changes.empty()) retries_.push_front(std::move(changes));
}

void BackendObject::DropRefused(const json& sent) {
  for (const auto& [key, value] : sent.items()) {
    if (!IsOp(value, "Increment")) continue;
    auto it = fields_.find(key);
    if (it != fields_.end() && it->is_number()) *it = Sum(*it, Negated(value["amount"]));
  }
}

void BackendObject::ApplyServerFields(const json& j) {
  fields_ = json::object();
  for (const auto& [key, value] : j.items()) {
    // The server's bookkeeping fields are texts; anything else in them is a broken
    // answer and is ignored rather than allowed to throw inside the dispatch.
    if (key == "objectId" || key == "createdAt" || key == "updatedAt") {
      if (!value.is_string()) continue;
      std::string& field = key == "objectId" ? objectId_ : key == "createdAt" ? createdAt_ : updatedAt_;
      field = value.get<std::string>();
    } else if (key != "__type" && key != "className" && key != "sessionToken") fields_[key] = value;
  }
  // Changes made locally since stay visible and pending, the newest last.
  auto reapply = [this](const Changes& changes) {
    for (const auto& [key, value] : changes) {
      if (!value.is_object() || !value.contains("__op")) fields_[key] = value;
    }
  };
  for (const Changes& failed : retries_) reapply(failed);
  reapply(pending_);
}

void BackendObject::AcknowledgeSave(const json& reply) {
  if (reply.contains("objectId") && reply["objectId"].is_string()) objectId_ = reply["objectId"];
  if (reply.contains("createdAt") && reply["createdAt"].is_string()) {
    createdAt_ = reply["createdAt"];
    updatedAt_ = createdAt_;
  }
  if (reply.contains("updatedAt") && reply["updatedAt"].is_string()) updatedAt_ = reply["updatedAt"];
  // The server's results of operations (other devices' counts included).
  for (const auto& [key, value] : reply.items()) {
    if (!IsMeta(key) && key != "sessionToken" && !IsPending(key)) fields_[key] = value;
  }
}

bool BackendObject::IsPending(const std::string& key) const {
  if (pending_.count(key) > 0) return true;
  return std::any_of(retries_.begin(), retries_.end(), [&](const Changes& c) { return c.count(key) > 0; });
}

// GetObject reads this shape back. Save the target first, since a new object has an empty id here.
json BackendObject::PointerJson() const {
  return {{"__type", "Pointer"}, {"className", className_}, {"objectId", objectId_}};
}

}  // namespace net::backend
