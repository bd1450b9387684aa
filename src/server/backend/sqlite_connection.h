// One SQLite connection with a cache of prepared statements. Not
// thread-safe: the SQLite storage hands each connection to one thread at a time.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>

#include "server/backend/sql_query_builder.h"

namespace server::backend {

// A view of a cached statement; it is reset when the view goes away, so that
// no read snapshot stays open.
class SqliteStatement {
 public:
  SqliteStatement() = default;
  explicit SqliteStatement(sqlite3_stmt* stmt) : stmt_(stmt) {}
  ~SqliteStatement() { sqlite3_reset(stmt_); }
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;
  SqliteStatement& operator=(SqliteStatement&& other) noexcept {
    std::swap(stmt_, other.stmt_);
    return *this;
  }
  SqliteStatement& Bind(int index, const std::string& text);
  SqliteStatement& Bind(int index, std::int64_t value);
  SqliteStatement& Bind(int index, const SqlParam& param);
  // SQLITE_ROW, SQLITE_DONE or an error code.
  int Step();
  std::string Text(int column) const;
  // The column's bytes, valid until the next Step or reset.
  std::string_view View(int column) const;
  std::int64_t Int(int column) const;
  bool IsNull(int column) const;

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

class SqliteConnection {
 public:
  SqliteConnection() = default;
  ~SqliteConnection();
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  // Empty on success, otherwise SQLite's message.
  std::string Open(const std::string& path);
  // Grows the database file `bytes` at a time rather than a page per write
  // that needs one (fewer file extensions and less fragmentation).
  void GrowInChunks(int bytes);
  // Makes the statement running on this connection fail soon; any thread.
  void Interrupt();
  // Calls `hook` on the committing thread after each commit, with the pages
  // now in the write-ahead log. It takes the place of SQLite's automatic
  // checkpoint, which would copy the log into the database inside the commit.
  // An empty hook removes it.
  void OnWalCommit(std::function<void(int pages)> hook);
  // Copies what it can of the write-ahead log into the database without
  // waiting for readers or holding up writers; false when SQLite refused.
  bool CheckpointPassive();
  std::string Exec(const std::string& sql);
  // One statement without results from the statement cache (no parse each time).
  std::string ExecCached(const std::string& sql);
  // A reset statement ready for binding; false when it cannot be prepared.
  bool Prepare(const std::string& sql, SqliteStatement& out);
  std::string LastError() const;
  int Changes() const;
  // False in autocommit mode, which some failures return to on their own.
  bool InTransaction() const;

 private:
  sqlite3* db_ = nullptr;
  std::map<std::string, sqlite3_stmt*> cache_;
  std::function<void(int)> walHook_;
};

}  // namespace server::backend
