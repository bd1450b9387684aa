// Group commit for the SQLite writer: writes that arrive while a transaction
// is being written queue up and go into the next transaction together, each
// in a savepoint of its own, so one write's failure undoes only that write and
// every caller is answered only after the commit that holds its write.
// Thread-safe: any thread may Run; bodies run one at a time on the thread that
// leads the current group.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

#include "server/backend/api_error.h"
#include "server/backend/sqlite_connection.h"

namespace server::backend {

class SqliteWriteQueue {
 public:
  using Body = std::function<Status(SqliteConnection& writer)>;

  explicit SqliteWriteQueue(SqliteConnection& writer) : writer_(writer) {}

  // Runs `body` inside a write transaction and returns once that transaction
  // is committed (the body's status) or has failed (a storage failure).
  Status Run(const char* operation, const Body& body);

 private:
  struct Job;
  void WriteGroup(std::deque<Job*>& group);
  Status RunInSavepoint(Job& job);

  SqliteConnection& writer_;
  std::mutex mutex_;
  std::condition_variable finished_;
  std::deque<Job*> waiting_;
  bool leading_ = false;
};

}  // namespace server::backend
