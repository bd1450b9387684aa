// The PostgreSQL storage through libpq: objects as JSONB with expression
// indexes for the doodle queries, a pool of connections, updates under a row
// lock (SELECT ... FOR UPDATE) so concurrent increments never lose a count.
// The pool grows to `connections` as requests wait for one.
// Thread-safe; several servers may share one database.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/backend/storage.h"

typedef struct pg_conn PGconn;
typedef struct pg_cancel PGcancel;

namespace server::backend {

class PostgresStorage : public Storage {
 public:
  // `conninfo` is a libpq connection string or URI ("postgresql://...").
  static Result<std::unique_ptr<Storage>> Open(const std::string& conninfo, int connections = 4);
  ~PostgresStorage() override;

  Status Create(const StoredObject& object) override;
  Result<StoredText> GetText(const std::string& className, const std::string& objectId) override;
  Result<StoredObject> Update(const std::string& className, const std::string& objectId,
                              const Mutation& mutate) override;
  std::optional<StoredObject> IncrementInPlace(const std::string& className, const std::string& objectId,
                                               const std::vector<FieldChange>& increments,
                                               const std::string& requiredOwner) override;
  Status Delete(const std::string& className, const std::string& objectId) override;
  Result<TextQueryResult> FindText(const Query& query) override;
  Result<std::vector<StoredText>> GetManyText(const std::string& className,
                                              const std::vector<std::string>& objectIds) override;
  Status CreateUser(const StoredObject& user, const UserCredentials& credentials) override;
  Result<UserCredentials> FindCredentials(const std::string& username) override;
  Result<StoredObject> UpdateUser(const UserCredentials& credentials, const Mutation& mutate) override;
  Status AddSession(const std::string& tokenDigest, const std::string& userId) override;
  Result<std::string> SessionUser(const std::string& tokenDigest) override;
  Status DeleteSession(const std::string& tokenDigest) override;
  Result<SessionInfo> SessionWithRoles(const std::string& tokenDigest) override;
  Status GrantRole(const std::string& userId, const std::string& role) override;
  Result<std::vector<std::string>> Roles(const std::string& userId) override;
  void Interrupt() override;

  // A connection of the pool and its prepared statements (postgres_storage.cpp).
  struct Pooled;

 private:
  class Lease;
  PostgresStorage() = default;
  std::string Init(const std::string& conninfo, int connections);
  Pooled& Acquire();
  void Release(Pooled& connection);

  // Connections are opened as the load needs them, up to `limit_`: an idle
  // server (or a test's) holds one however many cores it may use.
  std::string conninfo_;
  std::size_t limit_ = 1;
  std::mutex mutex_;
  std::condition_variable free_;
  std::vector<std::unique_ptr<Pooled>> all_;
  std::vector<Pooled*> idle_;
  std::size_t opening_ = 0;
};

}  // namespace server::backend
