// A backend object on the game's side: class name, object id, typed fields,
// and the changes (sets and operations) pending until the next save. Reads
// see the pending changes applied locally. Main thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace net::backend {

class BackendObject {
 public:
  explicit BackendObject(std::string className, std::string objectId = "");

  const std::string& ClassName() const { return className_; }
  const std::string& ObjectId() const { return objectId_; }
  const std::string& CreatedAt() const { return createdAt_; }  // ISO time; empty until saved
  const std::string& UpdatedAt() const { return updatedAt_; }
  bool IsNew() const { return objectId_.empty(); }

  bool Has(const std::string& key) const;
  const nlohmann::json* Raw(const std::string& key) const;
  // Typed reads: none when the field is absent or of another type.
  std::optional<std::int64_t> GetInt(const std::string& key) const;
  std::optional<double> GetDouble(const std::string& key) const;  // integers read as doubles too
  std::optional<std::string> GetString(const std::string& key) const;
  std::optional<std::vector<std::string>> GetStrings(const std::string& key) const;
  std::optional<std::vector<std::int64_t>> GetInts(const std::string& key) const;
  // A pointer or an included object held in the field.
  std::shared_ptr<BackendObject> GetObject(const std::string& key) const;

  void Set(const std::string& key, nlohmann::json value);
  void SetInt(const std::string& key, std::int64_t v) { Set(key, v); }
  void SetDouble(const std::string& key, double v) { Set(key, v); }
  void SetString(const std::string& key, const std::string& v) { Set(key, v); }
  void SetPointer(const std::string& key, const BackendObject& target);
  // Operations that the server applies on top of other devices' changes.
  void Increment(const std::string& key, std::int64_t amount);
  void Increment(const std::string& key, double amount);
  void AddUnique(const std::string& key, const nlohmann::json& item);
  void Remove(const std::string& key, const nlohmann::json& item);
  void DeleteField(const std::string& key);

  bool HasPendingChanges() const { return !retries_.empty() || !pending_.empty(); }
  // Request bodies a save has to send: the failed ones, then the open changes.
  int PendingBodies() const { return static_cast<int>(retries_.size()) + (pending_.empty() ? 0 : 1); }
  // The body of the next request; empty object when nothing is pending.
  nlohmann::json PendingBody() const;

  // Used by the client. A save takes the next body. A body that failed on the
  // way is kept as it was, to go again in a request of its own before the
  // changes made since: the server lets other players raise a counter only by
  // one per request, so a failed +1 must never be summed into a +2.
  nlohmann::json TakePendingBody();
  void RestorePending(const nlohmann::json& sentBody);
  // A body the server refused for what it holds would be refused again: it is
  // given up, and the counts it held are taken back from the local view.
  void DropRefused(const nlohmann::json& sentBody);
  void ApplyServerFields(const nlohmann::json& json);  // a fetch: replaces the fields
  void AcknowledgeSave(const nlohmann::json& reply);
  nlohmann::json PointerJson() const;

 private:
  void IncrementBy(const std::string& key, const nlohmann::json& amount);
  bool IsPending(const std::string& key) const;

  std::string className_;
  std::string objectId_;
  std::string createdAt_;
  std::string updatedAt_;
  nlohmann::json fields_ = nlohmann::json::object();      // local view, pending changes applied
  using Changes = std::map<std::string, nlohmann::json>;  // field -> value or {"__op":...}
  std::deque<Changes> retries_;                           // failed bodies, oldest first
  Changes pending_;                                       // changes since, merged into one body
};

}  // namespace net::backend
