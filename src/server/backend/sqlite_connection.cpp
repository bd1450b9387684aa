/*
 * Wraps one SQLite handle together with the statements prepared on it. Prepare looks a statement
 * up by its SQL text, compiles it on a miss, and lends it out as a SqliteStatement on which the
 * caller binds parameters, steps and reads columns. The cache keeps ownership, so the view only
 * resets a statement and never finalizes it. Failures of Open, Exec and ExecCached come back as
 * SQLite's message, with an empty string for success.
 */
#include "server/backend/sqlite_connection.h"

namespace server::backend {

SqliteStatement& SqliteStatement::Bind(int index, const std::string& text) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so callers may pass temporaries
  // such as a freshly joined path.
  sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, std::int64_t value) {
  sqlite3_bind_int64(stmt_, index, value);
  return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, const SqlParam& param) {
  const auto& v = param.value;
  // The JSON value's own type picks the SQL type and param.kind is not consulted: 3 binds as an
  // integer, 3.0 as a real.
  if (v.is_number_integer()) return Bind(index, v.get<std::int64_t>());
  if (v.is_number_float()) {
    sqlite3_bind_double(stmt_, index, v.get<double>());
  } else if (v.is_boolean()) {
    // json_extract reads JSON booleans as 1 and 0, so a bound boolean has to take the same form to
    // compare.
    Bind(index, static_cast<std::int64_t>(v.get<bool>()));
  } else if (v.is_string()) {
    Bind(index, v.get<std::string>());
  } else {
    sqlite3_bind_null(stmt_, index);
  }
  return *this;
}

int SqliteStatement::Step() { return sqlite3_step(stmt_); }

std::string SqliteStatement::Text(int column) const {
  auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  // The byte count is asked for after the text, so it measures the UTF-8 form; text with a NUL
  // inside keeps its full length. SQL NULL reads as an empty string.
  return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
}

std::string_view SqliteStatement::View(int column) const {
  auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  return text ? std::string_view(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)))
              : std::string_view();
}

std::int64_t SqliteStatement::Int(int column) const { return sqlite3_column_int64(stmt_, column); }

bool SqliteStatement::IsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

SqliteConnection::~SqliteConnection() {
  // SQLite refuses to close a handle that still has statements, so these go first.
  for (auto& [sql, stmt] : cache_) sqlite3_finalize(stmt);
  if (db_) sqlite3_close(db_);
}

std::string SqliteConnection::Open(const std::string& path) {
  int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
  if (rc != SQLITE_OK) return db_ ? sqlite3_errmsg(db_) : "cannot open database";
  // Another process (an operator's command) may hold the write lock briefly.
  sqlite3_busy_timeout(db_, 5000);
  return "";
}

void SqliteConnection::GrowInChunks(int bytes) {
  sqlite3_file_control(db_, "main", SQLITE_FCNTL_CHUNK_SIZE, &bytes);
}

void SqliteConnection::Interrupt() {
  if (db_ != nullptr) sqlite3_interrupt(db_);
}

void SqliteConnection::OnWalCommit(std::function<void(int pages)> hook) {
  // SQLite's callback carries only a plain pointer, so the hook lives in the object and is reached
  // through `this`.
  walHook_ = std::move(hook);
  if (!walHook_) {
    sqlite3_wal_hook(db_, nullptr, nullptr);
    return;
  }
  sqlite3_wal_hook(
      db_,
      [](void* self, sqlite3*, const char*, int pages) {
        static_cast<SqliteConnection*>(self)->walHook_(pages);
        return SQLITE_OK;
      },
      this);
}

bool SqliteConnection::CheckpointPassive() {
  return sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) == SQLITE_OK;
}

std::string SqliteConnection::Exec(const std::string& sql) {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK) return "";
  std::string text = message ? message : "sqlite error";
  sqlite3_free(message);
  return text;
}

std::string SqliteConnection::ExecCached(const std::string& sql) {
  SqliteStatement stmt;
  if (!Prepare(sql, stmt)) return LastError();
  return stmt.Step() == SQLITE_DONE ? "" : LastError();
}

bool SqliteConnection::Prepare(const std::string& sql, SqliteStatement& out) {
  auto it = cache_.find(sql);
  if (it == cache_.end()) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt,
                           nullptr) != SQLITE_OK) {
      return false;
    }
    // Queries built from where clauses vary; keep the cache bounded.
    if (cache_.size() > 256) {
      for (auto& [s, st] : cache_) sqlite3_finalize(st);
      cache_.clear();
    }
    // The size test comes before this insert, so the map holds at most 257 statements.
    it = cache_.emplace(sql, stmt).first;
  }
  // A cached statement still has the position and parameters of its last use; bindings can only
  // change after a reset, and cleared ones read as NULL.
  sqlite3_reset(it->second);
  sqlite3_clear_bindings(it->second);
  // Assignment swaps, so a statement that `out` held before is reset with the temporary.
  out = SqliteStatement(it->second);
  return true;
}

std::string SqliteConnection::LastError() const { return db_ ? sqlite3_errmsg(db_) : "not open"; }

int SqliteConnection::Changes() const { return sqlite3_changes(db_); }

bool SqliteConnection::InTransaction() const { return db_ && !sqlite3_get_autocommit(db_); }

}  // namespace server::backend
