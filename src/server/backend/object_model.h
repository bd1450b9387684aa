// The backend's data model shared by the routes and the storages: stored
// objects, the changes a write body asks for, and decoded queries.
// Plain values; thread-safe to copy.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace server::backend {

// The class of user accounts; reached only through /parse/users.
inline constexpr const char* kUserClass = "_User";

struct StoredObject {
  std::string className;
  std::string objectId;
  std::string owner;           // object id of the user who created it
  std::int64_t createdAt = 0;  // milliseconds since the epoch, UTC
  std::int64_t updatedAt = 0;
  nlohmann::json data = nlohmann::json::object();  // the fields, types as stored
};

// An object as read for an answer: its fields still in the stored JSON text,
// which reads that change nothing splice into the answer as it is.
struct StoredText {
  std::string className;
  std::string objectId;
  std::string owner;
  std::int64_t createdAt = 0;
  std::int64_t updatedAt = 0;
  std::string data;  // a JSON object's text as the storage keeps it
};

// The object with its fields parsed (an empty object for text that is not one).
StoredObject ParseStored(StoredText&& text);

// One field of a create or update body.
struct FieldChange {
  enum class Kind { Set, Increment, AddUnique, Remove, Delete };
  std::string field;
  Kind kind = Kind::Set;
  nlohmann::json value;  // Set: the value; Increment: the amount; AddUnique/Remove: the list
};

// One condition of a where clause on a field (or objectId/createdAt/updatedAt).
struct Condition {
  enum class Op { Eq, Ne, Lt, Lte, Gt, Gte, In, Exists };
  std::string field;
  // Compare this member of the stored value instead: "objectId" for pointers, "iso" for dates.
  std::string member;
  Op op = Op::Eq;
  nlohmann::json value;  // a scalar (string, number, bool, null), a list of scalars for In, a bool for Exists
};

struct OrderKey {
  std::string field;
  bool descending = false;
};

struct Query {
  std::string className;
  std::vector<Condition> where;  // all must hold
  std::vector<OrderKey> order;
  int limit = 100;
  int skip = 0;
  bool count = false;
  std::vector<std::string> include;
  std::vector<std::string> keys;  // the fields to answer with; empty: all
};

struct QueryResult {
  std::vector<StoredObject> objects;
  std::int64_t count = -1;  // set when the query asked for it
};

struct TextQueryResult {
  std::vector<StoredText> objects;
  std::int64_t count = -1;  // set when the query asked for it
};

}  // namespace server::backend
