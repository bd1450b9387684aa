// Where the backend keeps objects, users, sessions and roles: one interface,
// an SQLite and a PostgreSQL implementation. Every method is atomic on its own
// and thread-safe; values reach SQL only as bound parameters, names only
// after IsValidName.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "server/backend/api_error.h"
#include "server/backend/object_model.h"

namespace server::backend {

// The user a session belongs to, with that user's roles.
struct SessionInfo {
  std::string userId;
  std::vector<std::string> roles;  // sorted
  std::int64_t createdAt = 0;      // milliseconds since the epoch, UTC
};

struct UserCredentials {
  std::string userId;
  std::string username;
  std::string passwordHash;
};

// Computes an object's new fields from its current state; an error aborts the
// update and leaves the object as it was.
using Mutation = std::function<Result<nlohmann::json>(const StoredObject& current)>;

class Storage {
 public:
  virtual ~Storage() = default;

  // 137 when an object with that class and id exists.
  virtual Status Create(const StoredObject& object) = 0;
  // Reads keep the fields as stored text; Get, Find and GetMany below parse them.
  virtual Result<StoredText> GetText(const std::string& className, const std::string& objectId) = 0;
  // Reads the object, runs `mutate` and writes its result, with no other
  // write to the object in between. 101 when it does not exist.
  virtual Result<StoredObject> Update(const std::string& className, const std::string& objectId,
                                      const Mutation& mutate) = 0;
  // Integer increments done by the database itself in one statement, for the
  // hot counters. None when this storage does not do it or the object does
  // not qualify (missing, not owned by `requiredOwner` when that is given, a
  // field that is not an integer): the caller then uses Update, which also
  // tells the precise error. The object returned holds only the incremented
  // fields, with their new values.
  virtual std::optional<StoredObject> IncrementInPlace(const std::string& className, const std::string& objectId,
                                                       const std::vector<FieldChange>& increments,
                                                       const std::string& requiredOwner) {
    (void)className, (void)objectId, (void)increments, (void)requiredOwner;
    return std::nullopt;
  }
  virtual Status Delete(const std::string& className, const std::string& objectId) = 0;
  virtual Result<TextQueryResult> FindText(const Query& query) = 0;
  // The objects of one class with the given ids that exist, in any order.
  virtual Result<std::vector<StoredText>> GetManyText(const std::string& className,
                                                      const std::vector<std::string>& objectIds) = 0;

  Result<StoredObject> Get(const std::string& className, const std::string& objectId);
  Result<QueryResult> Find(const Query& query);
  Result<std::vector<StoredObject>> GetMany(const std::string& className,
                                            const std::vector<std::string>& objectIds);

  // A user is an object of class _User plus its credentials; 202 when the name is taken.
  virtual Status CreateUser(const StoredObject& user, const UserCredentials& credentials) = 0;
  virtual Result<UserCredentials> FindCredentials(const std::string& username) = 0;  // 101 when unknown
  // Replaces the name and hash of an existing user and updates its record, in
  // one transaction: both change or neither. 202 when the name is taken.
  virtual Result<StoredObject> UpdateUser(const UserCredentials& credentials, const Mutation& mutate) = 0;

  virtual Status AddSession(const std::string& tokenDigest, const std::string& userId) = 0;
  // The user id of a session, or 209 when there is no such session.
  virtual Result<std::string> SessionUser(const std::string& tokenDigest) = 0;
  virtual Status DeleteSession(const std::string& tokenDigest) = 0;
  // The session's user, its roles and the session's age in one look-up, which
  // every signed-in request makes; 209 when there is no such session.
  virtual Result<SessionInfo> SessionWithRoles(const std::string& tokenDigest) = 0;

  virtual Status GrantRole(const std::string& userId, const std::string& role) = 0;
  virtual Result<std::vector<std::string>> Roles(const std::string& userId) = 0;

  // Ends the calls in flight that wait on the database (their callers get a
  // storage error), for a stop whose grace is over. Any thread.
  virtual void Interrupt() = 0;
};

// "sqlite:PATH", "postgresql://..." (or "postgres://..."); empty: SQLite at DATA_DIR/backend.db.
// `connections` sizes the pool of reading (SQLite) or all (PostgreSQL) connections.
Result<std::unique_ptr<Storage>> OpenStorage(const std::string& spec, const std::string& dataDir,
                                             int connections = 4);
// True when `spec` names a PostgreSQL database, whose every call waits on round trips.
bool IsPostgres(const std::string& spec);

}  // namespace server::backend
