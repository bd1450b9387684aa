// The SQLite storage: one file in WAL mode (synchronous NORMAL, so a write
// acknowledged to a client survives the server being killed), one writer
// connection that commits concurrent writes together (SqliteWriteQueue) and a
// pool of reader connections, indexes for the
// doodle queries of the quiz and the inspection. Thread-safe.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/backend/sqlite_connection.h"
#include "server/backend/sqlite_write_queue.h"
#include "server/backend/storage.h"

namespace server::backend {

class SqliteStorage : public Storage {
 public:
  // Creates the file and its tables when missing.
  static Result<std::unique_ptr<Storage>> Open(const std::string& path, int readers = 4);
  ~SqliteStorage() override;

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

 private:
  class ReaderLease;
  SqliteStorage();
  std::string Init(const std::string& path, int readers);
  SqliteConnection& AcquireReader();
  void ReleaseReader(SqliteConnection& connection);
  Status InsertObject(SqliteConnection& db, const StoredObject& object, const std::string& text, int duplicateCode);
  Status WriteOne(const char* operation, const std::string& sql, const std::vector<std::string>& args,
                  int duplicateCode = kDuplicateValue);

  SqliteConnection writer_;
  SqliteWriteQueue writes_;
  std::mutex readMutex_;
  std::condition_variable readerFree_;
  std::vector<std::unique_ptr<SqliteConnection>> readers_;
  std::vector<SqliteConnection*> idleReaders_;
  // Checkpoints on a thread of its own; stopped first, as it is declared last.
  class Checkpointer;
  std::unique_ptr<Checkpointer> checkpoints_;
};

}  // namespace server::backend
