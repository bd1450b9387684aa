/*
 * Keeps objects, credentials, sessions and roles in one SQLite database in WAL mode. Changes run
 * as callbacks handed to writes_, which works on the single writer connection; reads borrow a
 * connection from a fixed pool through ReaderLease and see the last committed state meanwhile.
 * Commits on the writer report the log's size to a checkpointer, whose own thread and connection
 * copy the log into the database. Object data is stored as JSON text: reads hand it out unparsed,
 * and only an update that runs a mutation parses it. Open returns a storage only after Init has
 * set up all of these.
 */
#include "server/backend/sqlite_storage.h"

#include <fcntl.h>
#include <unistd.h>

#include <mutex>
#include <optional>
#include <thread>

#include "net/backend/iso_time.h"
#include "server/backend/storage_failure.h"

namespace server::backend {

using nlohmann::json;

namespace {

// Init runs this at every start, so each statement must also succeed on a database that already
// has it. CREATE INDEX IF NOT EXISTS looks at the name alone: a changed definition reaches an
// existing database only under a new name or after a drop. The json_extract expressions must stay
// spelt as FieldExpression spells them, because SQLite uses an expression index only for a
// matching expression.
const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS objects (
  seq INTEGER PRIMARY KEY,
  class TEXT NOT NULL,
  id TEXT NOT NULL,
  owner TEXT NOT NULL,
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL,
  data TEXT NOT NULL,
  UNIQUE (class, id)
);
-- The quiz's order with its filter fields after it: SQLite reads those from
-- the index, so the rows a deep page skips are never parsed from the table.
-- The free-drawing quiz (an empty theme) walks its own ranking.
DROP INDEX IF EXISTS objects_hot;
CREATE INDEX IF NOT EXISTS objects_rank ON objects (class, json_extract(data,'$.hot'), seq,
  json_extract(data,'$.ver'), json_extract(data,'$.lang'), json_extract(data,'$.theme'));
CREATE INDEX IF NOT EXISTS objects_theme_rank ON objects (class, json_extract(data,'$.theme'),
  json_extract(data,'$.hot'), seq, json_extract(data,'$.ver'), json_extract(data,'$.lang'));
CREATE INDEX IF NOT EXISTS objects_inspect_hot ON objects (class, json_extract(data,'$.inspect'), json_extract(data,'$.hot'));
CREATE TABLE IF NOT EXISTS credentials (
  user_id TEXT PRIMARY KEY,
  username TEXT NOT NULL UNIQUE,
  password_hash TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS sessions (
  token_digest TEXT PRIMARY KEY,
  user_id TEXT NOT NULL,
  created_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS roles (
  user_id TEXT NOT NULL,
  role TEXT NOT NULL,
  PRIMARY KEY (user_id, role)
);
)sql";

// Rows are read by position: ReadText takes columns 1 to 5, and seq in column 0 is what
// UpdateOnWriter addresses its row by. A change of this order has to be made there too.
const char* kSelectColumns = "SELECT seq, id, owner, created_at, updated_at, data FROM objects";

// The class is not selected, since each query already fixes it, so the caller passes it in. Text
// copies the bytes, which lets the result outlive the statement.
StoredText ReadText(const SqliteStatement& row, const std::string& className) {
  StoredText object;
  object.className = className;
  object.objectId = row.Text(1);
  object.owner = row.Text(2);
  object.createdAt = row.Int(3);
  object.updatedAt = row.Int(4);
  object.data = row.Text(5);
  return object;
}

StoredObject ReadRow(const SqliteStatement& row, const std::string& className) {
  return ParseStored(ReadText(row, className));
}

// The replace handler writes U+FFFD for bytes that are not valid UTF-8, where the default handler
// would throw. An indent of -1 gives the compact one-line form.
std::string Dump(const json& data) { return data.dump(-1, ' ', false, json::error_handler_t::replace); }

}  // namespace

// Borrows a reader for the length of a scope and returns it on every way out. Declare it before
// any SqliteStatement: locals are destroyed in reverse, so the statement is reset before another
// thread can get the connection. A thread should hold one lease at a time, because with a pool of
// one reader a second would wait for itself.
class SqliteStorage::ReaderLease {
 public:
  explicit ReaderLease(SqliteStorage& storage) : storage_(storage), db_(storage.AcquireReader()) {}
  ~ReaderLease() { storage_.ReleaseReader(db_); }
  SqliteConnection& operator*() { return db_; }

 private:
  SqliteStorage& storage_;
  SqliteConnection& db_;
};

Result<std::unique_ptr<Storage>> SqliteStorage::Open(const std::string& path, int readers) {
  // SQLite's memory statistics take one process-wide mutex on every allocation,
  // which serialises the reader connections; each connection is used by one
  // thread at a time, so the library's own locking is not needed either.
  static std::once_flag configured;
  // sqlite3_config is refused once the library is initialised and is not itself thread-safe, so it
  // runs once, ahead of the first connection this storage opens.
  std::call_once(configured, [] {
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    sqlite3_config(SQLITE_CONFIG_MULTITHREAD);
  });
  std::unique_ptr<SqliteStorage> storage(new SqliteStorage());
  // On failure the partly built storage is destroyed here, which closes whatever Init had opened.
  if (auto e = storage->Init(path, readers); !e.empty()) return StorageFailure("open", path + ": " + e);
  return std::unique_ptr<Storage>(std::move(storage));
}

// Copies the write-ahead log into the database on a thread of its own, each
// time the log has grown by kPages, so that no commit waits for that copy and
// its syncs: SQLite's own checkpoint, every 1,000 pages inside a commit, held
// up every write behind it (a third of a create's time went there).
class SqliteStorage::Checkpointer {
 public:
  static constexpr int kPages = 4096;  // 16 MiB of 4 KiB pages

  // Setting the flag under the mutex keeps Run from missing it between testing its condition and
  // going to sleep. The join waits for a copy already under way. If Start failed there is no
  // thread, hence the joinable test.
  ~Checkpointer() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
  }

  std::string Start(const std::string& path) {
    if (auto e = connection_.Open(path); !e.empty()) return e;
    // A connection that has read nothing does not know the log yet, and
    // its checkpoints would do nothing.
    if (auto e = connection_.Exec("PRAGMA journal_mode=WAL"); !e.empty()) return e;
    // The thread starts last: from here on connection_ belongs to it alone, and an earlier failure
    // leaves nothing to join.
    thread_ = std::thread([this] { Run(); });
    return "";
  }

  // On the writer's thread after each commit, with the pages in the log.
  void Committed(int pages) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (pages < lastPages_) lastPages_ = 0;  // the log started over
      // From an empty log, a commit that reports 4,100 pages wakes the thread, and the next wake
      // comes at 8,196 or more. If the log restarts and reports 10, the mark falls back to 0 and
      // the next wake comes at 4,096.
      if (pages - lastPages_ < kPages) return;
      lastPages_ = pages;
      // A flag rather than a count: triggers that arrive during one copy merge into a single
      // further round.
      due_ = true;
    }
    wake_.notify_one();
  }

 private:
  void Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return due_ || stopping_; });
      // Tested before due_ is acted on, so a round still pending at shutdown is dropped; its pages
      // simply stay in the log.
      if (stopping_) return;
      // Cleared before the copy starts, so that a commit arriving during it can ask for another
      // round.
      due_ = false;
      // Committed runs inside the writer's commit and takes this mutex; holding it during the copy
      // would make that commit wait.
      lock.unlock();
      // A refusal (the database busy) leaves the pages for the next round.
      connection_.CheckpointPassive();
      lock.lock();
    }
  }

  SqliteConnection connection_;
  std::mutex mutex_;
  std::condition_variable wake_;
  // The log's size at the last trigger, not the number of pages copied. Like the two flags below,
  // it is guarded by mutex_.
  int lastPages_ = 0;
  bool due_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

SqliteStorage::SqliteStorage() : writes_(writer_) {}
// checkpoints_ is still null if Init failed before creating it, and then no hook was set.
SqliteStorage::~SqliteStorage() {
  // The writer outlives the checkpointer its hook points at.
  if (checkpoints_) writer_.OnWalCommit({});
}

// Returns the first error's text, or an empty string. The order matters: the writer sets WAL mode
// and creates the tables before the checkpointer and the readers open the same file.
std::string SqliteStorage::Init(const std::string& path, int readers) {
  // Users' password hashes and session digests live here: a new database is
  // readable by its owner only, and SQLite gives its WAL and shared-memory
  // files the database's own permissions.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  // Closed before SQLite opens the file, because closing any descriptor of a file drops the
  // process's POSIX locks on it. A failed open is not handled here, since writer_.Open meets the
  // same path next and reports it.
  if (fd >= 0) ::close(fd);
  if (auto e = writer_.Open(path); !e.empty()) return e;
  // WAL mode is recorded in the database file, while the other two settings last only as long as
  // this connection. Under synchronous=NORMAL, SQLite syncs the log at checkpoints rather than at
  // each commit: a power cut may lose the latest commits but does not corrupt the database.
  for (const char* pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", "PRAGMA temp_store=MEMORY"}) {
    if (auto e = writer_.Exec(pragma); !e.empty()) return e;
  }
  if (auto e = writer_.Exec(kSchema); !e.empty()) return e;
  // 16,777,216 bytes, the same amount as kPages pages of 4 KiB.
  writer_.GrowInChunks(16 * 1024 * 1024);
  checkpoints_ = std::make_unique<Checkpointer>();
  if (auto e = checkpoints_->Start(path); !e.empty()) return e;
  // The hook holds a bare pointer, so it is set only once the checkpointer runs, and the
  // destructor removes it before checkpoints_ goes.
  writer_.OnWalCommit([checkpoints = checkpoints_.get()](int pages) { checkpoints->Committed(pages); });
  // Zero or a negative count still gives one reader; with none, AcquireReader would wait forever.
  for (int i = 0; i < std::max(1, readers); ++i) {
    auto reader = std::make_unique<SqliteConnection>();
    if (auto e = reader->Open(path); !e.empty()) return e;
    // Makes SQLite reject a write sent to a reader by mistake, so changes keep to the writer.
    reader->Exec("PRAGMA query_only=1");
    // No memory map: SQLite drops a reader's map at the first read after any
    // commit and maps the file again, which cost more than the copies it
    // saves (a munmap, a mmap and page faults per request under writes).
    reader->Exec("PRAGMA mmap_size=0");
    // readers_ owns the connections and idleReaders_ only points at them; the pointers stay valid
    // when the vector grows, as each connection has its own allocation.
    idleReaders_.push_back(reader.get());
    readers_.push_back(std::move(reader));
  }
  return "";
}

// Blocks without a time limit until a reader is idle. Each call must be paired with ReleaseReader,
// which ReaderLease takes care of.
SqliteConnection& SqliteStorage::AcquireReader() {
  std::unique_lock<std::mutex> lock(readMutex_);
  readerFree_.wait(lock, [this] { return !idleReaders_.empty(); });
  // The reader returned last goes out first, so its page cache and prepared statements are the
  // likeliest to be warm.
  SqliteConnection* db = idleReaders_.back();
  idleReaders_.pop_back();
  return *db;
}

void SqliteStorage::ReleaseReader(SqliteConnection& connection) {
  {
    std::lock_guard<std::mutex> lock(readMutex_);
    idleReaders_.push_back(&connection);
  }
  // One returned connection can serve one waiter, so waking more would be wasted.
  readerFree_.notify_one();
}

// Runs on the writer inside the caller's write. The text comes in separately from the object so
// that it can be serialised before that write begins; o.data is not read here.
Status SqliteStorage::InsertObject(SqliteConnection& db, const StoredObject& o, const std::string& text,
                                   int duplicateCode) {
  SqliteStatement stmt;
  if (!db.Prepare("INSERT INTO objects (class, id, owner, created_at, updated_at, data) VALUES (?,?,?,?,?,?)",
                  stmt)) {
    return StorageFailure("create", db.LastError());
  }
  // seq is left out, so SQLite assigns one above the largest in the table, which makes it usable
  // as the tie-breaker in ordering.
  stmt.Bind(1, o.className).Bind(2, o.objectId).Bind(3, o.owner).Bind(4, o.createdAt).Bind(5, o.updatedAt);
  stmt.Bind(6, text);
  int rc = stmt.Step();
  // The constraint met here is UNIQUE (class, id); the caller chooses the code that reports it.
  if (rc == SQLITE_CONSTRAINT) return Fail(duplicateCode, "duplicate value");
  if (rc != SQLITE_DONE) return StorageFailure("create", db.LastError());
  return OkStatus();
}

Status SqliteStorage::Create(const StoredObject& object) {
  std::string text = Dump(object.data);  // before the writer's serial section
  return writes_.Run("create",
                     [&](SqliteConnection& db) { return InsertObject(db, object, text, kDuplicateValue); });
}

Result<StoredText> SqliteStorage::GetText(const std::string& className, const std::string& objectId) {
  ReaderLease db(*this);
  SqliteStatement stmt;
  if (!(*db).Prepare(std::string(kSelectColumns) + " WHERE class = ? AND id = ?", stmt)) {
    return StorageFailure("get", (*db).LastError());
  }
  stmt.Bind(1, className).Bind(2, objectId);
  int rc = stmt.Step();
  // UNIQUE (class, id) allows at most one row, so a single Step settles it: a row is the object,
  // DONE means there is none.
  if (rc == SQLITE_ROW) return ReadText(stmt, className);
  if (rc == SQLITE_DONE) return Fail(kObjectNotFound, "object not found");
  return StorageFailure("get", (*db).LastError());
}

namespace {

// Reads, mutates and writes one object on the writer connection, inside the
// caller's transaction.
Status UpdateOnWriter(SqliteConnection& db, const std::string& className, const std::string& objectId,
                      const Mutation& mutate, StoredObject& current) {
  // seq is carried from the read to the write, so the UPDATE goes straight to the row by its
  // primary key.
  std::int64_t seq = 0;
  {
    // The inner scope resets the SELECT before the mutation and the UPDATE run, so no read of the
    // row is left open on the connection.
    SqliteStatement stmt;
    if (!db.Prepare(std::string(kSelectColumns) + " WHERE class = ? AND id = ?", stmt)) {
      return StorageFailure("update", db.LastError());
    }
    stmt.Bind(1, className).Bind(2, objectId);
    int rc = stmt.Step();
    if (rc == SQLITE_DONE) return Fail(kObjectNotFound, "object not found");
    if (rc != SQLITE_ROW) return StorageFailure("update", db.LastError());
    current = ReadRow(stmt, className);
    seq = stmt.Int(0);
  }
  auto next = mutate(current);
  // A refusal by the mutation is passed on as it is, before anything has been written.
  if (!next) return next.Error();
  current.data = std::move(*next);
  // Keeps updatedAt from going backwards when the clock does: with 1,000 stored and a clock at
  // 900, it stays 1,000.
  current.updatedAt = std::max(net::backend::NowMillis(), current.updatedAt);
  SqliteStatement stmt;
  if (!db.Prepare("UPDATE objects SET data = ?, updated_at = ? WHERE seq = ?", stmt)) {
    return StorageFailure("update", db.LastError());
  }
  // Serialised inside the write, unlike in Create, because the new data depends on the row just
  // read.
  stmt.Bind(1, Dump(current.data)).Bind(2, current.updatedAt).Bind(3, seq);
  if (stmt.Step() != SQLITE_DONE) return StorageFailure("update", db.LastError());
  return OkStatus();
}

}  // namespace

Result<StoredObject> SqliteStorage::Update(const std::string& className, const std::string& objectId,
                                           const Mutation& mutate) {
  // Filled in by the callback and returned only if the write succeeded, so the caller gets the
  // object as written without a second read.
  StoredObject current;
  auto written = writes_.Run("update", [&](SqliteConnection& db) -> Status {
    return UpdateOnWriter(db, className, objectId, mutate, current);
  });
  if (!written) return written.Error();
  return current;
}

// Adds integers to fields in one UPDATE, without parsing the record. An empty result means only
// that this way did not work, not that the object is missing; the caller then has to take the
// checked path for the real outcome. On success the returned object's data holds just the
// incremented fields.
std::optional<StoredObject> SqliteStorage::IncrementInPlace(const std::string& className,
                                                            const std::string& objectId,
                                                            const std::vector<FieldChange>& increments,
                                                            const std::string& requiredOwner) {
  // json_set(data, '$.f', old + n, ...) where every field holds an integer (or
  // nothing) and the sum stays an integer (SQLite turns an overflow into a
  // real); paths, amounts and names are parameters like everything else.
  std::string sets, guards;
  int next = 4;  // ?1 class, ?2 id, ?3 now
  for (std::size_t i = 0; i < increments.size(); ++i) {
    // Two increments take ?4 and ?5 for the first path and amount, ?6 and ?7 for the second, which
    // leaves ?8 for the owner. The binding loop below must follow the same order.
    std::string path = "?" + std::to_string(next++), amount = "?" + std::to_string(next++);
    std::string value = "json_extract(data, " + path + ")", type = "json_type(data, " + path + ")";
    sets += ", " + path + ", COALESCE(" + value + ", 0) + " + amount;
    // A missing field or a JSON null counts as 0 through COALESCE. A field holding 7 with amount 2
    // becomes 9; one holding 7.5 or a string fails the guard. So does 9223372036854775807 plus 1,
    // whose sum is a real. One failing field keeps the whole row from matching, so no partial
    // increment is stored.
    guards += " AND (" + type + " IS NULL OR " + type + " = 'null' OR (" + type + " = 'integer' AND typeof(" +
              value + " + " + amount + ") = 'integer'))";
  }
  std::string sql = "UPDATE objects SET data = json_set(data" + sets +
                    "), updated_at = MAX(updated_at, ?3) WHERE class = ?1 AND id = ?2" + guards;
  // After the loop `next` is the first unused number. An empty requiredOwner means that ownership
  // is not checked; a different owner just matches no row.
  if (!requiredOwner.empty()) sql += " AND owner = ?" + std::to_string(next);
  // Only the counters come back: parsing the whole record here would be done
  // inside the writer's serial section.
  sql += " RETURNING seq, id, owner, created_at, updated_at";
  // Reuses the path parameters, ?4, ?6 and so on, skipping the amounts. RETURNING sees the updated
  // row, so these are the new values.
  for (int path = 4; path < 4 + 2 * static_cast<int>(increments.size()); path += 2) {
    sql += ", json_extract(data, ?" + std::to_string(path) + ")";
  }
  std::optional<StoredObject> updated;
  auto written = writes_.Run("update", [&](SqliteConnection& db) -> Status {
    SqliteStatement stmt;
    if (!db.Prepare(sql, stmt)) return StorageFailure("update", db.LastError());
    stmt.Bind(1, className).Bind(2, objectId).Bind(3, net::backend::NowMillis());
    int index = 4;
    for (const auto& change : increments) {
      stmt.Bind(index++, "$." + change.field);
      stmt.Bind(index++, change.value.get<std::int64_t>());
    }
    if (!requiredOwner.empty()) stmt.Bind(index, requiredOwner);
    int rc = stmt.Step();
    if (rc == SQLITE_ROW) {
      updated = StoredObject{className, stmt.Text(1), stmt.Text(2), stmt.Int(3), stmt.Int(4), json::object()};
      for (std::size_t i = 0; i < increments.size(); ++i) {
        // Columns 0 to 4 are seq, id, owner and the two times, so the counters start at 5, in the
        // order of the increments.
        updated->data[increments[i].field] = stmt.Int(5 + static_cast<int>(i));
      }
      // The statement is finished only when Step reports DONE, and UNIQUE (class, id) rules out a
      // second row.
      rc = stmt.Step();
    }
    // Anything else leaves the checked path to find and tell the reason.
    if (rc != SQLITE_DONE) updated.reset();
    // This error never reaches the caller: any failed write becomes an empty result below.
    return updated ? OkStatus() : Status(Fail(kObjectNotFound, "not incremented in place"));
  });
  if (!written) return std::nullopt;  // not committed: the checked path tries again
  return updated;
}

// Runs one statement as a write of its own, with args bound as text to parameters 1, 2 and so on.
// Changing no row counts as success, so an operation that must find its row needs its own check,
// as Delete has.
Status SqliteStorage::WriteOne(const char* operation, const std::string& sql, const std::vector<std::string>& args,
                               int duplicateCode) {
  return writes_.Run(operation, [&](SqliteConnection& db) -> Status {
    SqliteStatement stmt;
    if (!db.Prepare(sql, stmt)) return StorageFailure(operation, db.LastError());
    for (std::size_t i = 0; i < args.size(); ++i) stmt.Bind(static_cast<int>(i + 1), args[i]);
    int rc = stmt.Step();
    if (rc == SQLITE_CONSTRAINT) return Fail(duplicateCode, "duplicate value");
    if (rc != SQLITE_DONE) return StorageFailure(operation, db.LastError());
    return OkStatus();
  });
}

Status SqliteStorage::Delete(const std::string& className, const std::string& objectId) {
  return writes_.Run("delete", [&](SqliteConnection& db) -> Status {
    SqliteStatement stmt;
    if (!db.Prepare("DELETE FROM objects WHERE class = ? AND id = ?", stmt)) {
      return StorageFailure("delete", db.LastError());
    }
    stmt.Bind(1, className).Bind(2, objectId);
    if (stmt.Step() != SQLITE_DONE) return StorageFailure("delete", db.LastError());
    // A DELETE that matches nothing also ends in DONE; only the change count tells that the object
    // was not there.
    if (db.Changes() == 0) return Fail(kObjectNotFound, "object not found");
    return OkStatus();
  });
}

Result<TextQueryResult> SqliteStorage::FindText(const Query& query) {
  ReaderLease db(*this);
  TextQueryResult result;
  // Binds the parameters in the order the builder collected them, which is the order of the
  // question marks in the SQL, and calls onRow for each row. The statement is reset when run
  // returns, so onRow must copy what it keeps.
  auto run = [&](const SqlStatement& statement, auto onRow) -> Status {
    SqliteStatement stmt;
    if (!(*db).Prepare(statement.sql, stmt)) return StorageFailure("find", (*db).LastError());
    for (std::size_t i = 0; i < statement.params.size(); ++i)
      stmt.Bind(static_cast<int>(i + 1), statement.params[i]);
    int rc;
    while ((rc = stmt.Step()) == SQLITE_ROW) onRow(stmt);
    if (rc != SQLITE_DONE) return StorageFailure("find", (*db).LastError());
    return OkStatus();
  };
  // A limit of 0 skips the page altogether, which leaves a query that asks for the count alone.
  if (query.limit > 0) {
    // The page from the index, then its rows by seq in the same snapshot, in
    // the page's order: one joined statement sorted the page again and
    // copied every row's text into its sorter and out.
    if (auto e = (*db).ExecCached("BEGIN"); !e.empty()) return StorageFailure("find", e);
    // BEGIN fixes the snapshot at the first read, so a row whose seq is collected here cannot
    // vanish before it is fetched below.
    std::vector<std::int64_t> page;
    auto s = run(BuildFindPage(query, SqlDialect::Sqlite),
                 [&](SqliteStatement& row) { page.push_back(row.Int(0)); });
    // The text stays the same for every row, so Prepare finds it in the cache and only the bound
    // seq changes.
    SqlStatement byRow{std::string(kSelectColumns) + " WHERE seq = ?", {{SqlParam::Kind::Int, 0}}};
    // Testing s first means that a failed page fetches no rows and a failed row ends the loop.
    for (std::size_t i = 0; s && i < page.size(); ++i) {
      byRow.params[0].value = page[i];
      s = run(byRow, [&](SqliteStatement& row) { result.objects.push_back(ReadText(row, query.className)); });
    }
    (*db).ExecCached("COMMIT");
    // Looked at only after COMMIT, so that a failure does not send the reader back to the pool
    // with its transaction open.
    if (!s) return s.Error();
  }
  if (query.count) {
    // Counts all matches whatever the limit and skip, in a snapshot of its own since the page's
    // transaction has ended.
    auto s = run(BuildCount(query, SqlDialect::Sqlite), [&](SqliteStatement& row) { result.count = row.Int(0); });
    if (!s) return s.Error();
  }
  return result;
}

// Rows come back in the order SQLite finds them, and ids without an object are left out without an
// error, so callers must match results by objectId rather than by position.
Result<std::vector<StoredText>> SqliteStorage::GetManyText(const std::string& className,
                                                           const std::vector<std::string>& objectIds) {
  std::vector<StoredText> out;
  // Answered before a reader is borrowed, so an empty request never waits for the pool.
  if (objectIds.empty()) return out;
  ReaderLease db(*this);
  // One statement per chunk keeps the number of bound parameters bounded.
  for (std::size_t start = 0; start < objectIds.size(); start += 100) {
    // 250 ids make chunks of 100, 100 and 50. Full chunks share one SQL text and so one cached
    // statement.
    std::size_t n = std::min<std::size_t>(100, objectIds.size() - start);
    std::string sql = std::string(kSelectColumns) + " WHERE class = ? AND id IN (";
    for (std::size_t i = 0; i < n; ++i) sql += i ? ",?" : "?";
    sql += ")";
    SqliteStatement stmt;
    if (!(*db).Prepare(sql, stmt)) return StorageFailure("get", (*db).LastError());
    stmt.Bind(1, className);
    // Parameter 1 is the class, so the ids start at 2.
    for (std::size_t i = 0; i < n; ++i) stmt.Bind(static_cast<int>(i + 2), objectIds[start + i]);
    int rc;
    while ((rc = stmt.Step()) == SQLITE_ROW) out.push_back(ReadText(stmt, className));
    if (rc != SQLITE_DONE) return StorageFailure("get", (*db).LastError());
  }
  return out;
}

Status SqliteStorage::CreateUser(const StoredObject& user, const UserCredentials& credentials) {
  std::string text = Dump(user.data);
  // Both inserts belong to one write, so a user object never exists without its credentials. The
  // credentials go first, so a taken name is reported as kUsernameTaken before the object is
  // tried.
  return writes_.Run("sign-up", [&](SqliteConnection& db) -> Status {
    SqliteStatement stmt;
    if (!db.Prepare("INSERT INTO credentials (user_id, username, password_hash) VALUES (?,?,?)", stmt)) {
      return StorageFailure("sign-up", db.LastError());
    }
    stmt.Bind(1, credentials.userId).Bind(2, credentials.username).Bind(3, credentials.passwordHash);
    int rc = stmt.Step();
    if (rc == SQLITE_CONSTRAINT) return Fail(kUsernameTaken, "username taken");
    if (rc != SQLITE_DONE) return StorageFailure("sign-up", db.LastError());
    return InsertObject(db, user, text, kDuplicateValue);
  });
}

// The comparison is SQLite's default, byte for byte, so names that differ only in case are
// different users. The stored hash is handed back for the caller to check.
Result<UserCredentials> SqliteStorage::FindCredentials(const std::string& username) {
  ReaderLease db(*this);
  SqliteStatement stmt;
  if (!(*db).Prepare("SELECT user_id, username, password_hash FROM credentials WHERE username = ?", stmt)) {
    return StorageFailure("log-in", (*db).LastError());
  }
  stmt.Bind(1, username);
  int rc = stmt.Step();
  if (rc == SQLITE_DONE) return Fail(kObjectNotFound, "no such user");
  if (rc != SQLITE_ROW) return StorageFailure("log-in", (*db).LastError());
  return UserCredentials{stmt.Text(0), stmt.Text(1), stmt.Text(2)};
}

Result<StoredObject> SqliteStorage::UpdateUser(const UserCredentials& c, const Mutation& mutate) {
  StoredObject current;
  // One write: a refusal of either part undoes the other with it.
  auto written = writes_.Run("credentials", [&](SqliteConnection& db) -> Status {
    SqliteStatement stmt;
    if (!db.Prepare("UPDATE credentials SET username = ?, password_hash = ? WHERE user_id = ?", stmt)) {
      return StorageFailure("credentials", db.LastError());
    }
    stmt.Bind(1, c.username).Bind(2, c.passwordHash).Bind(3, c.userId);
    int rc = stmt.Step();
    if (rc == SQLITE_CONSTRAINT) return Fail(kUsernameTaken, "username taken");
    if (rc != SQLITE_DONE) return StorageFailure("credentials", db.LastError());
    // SQLite counts each row the UPDATE matched, even if its values stay the same, so 0 means that
    // the user does not exist.
    if (db.Changes() == 0) return Fail(kObjectNotFound, "no such user");
    // The user's object has the user id as its objectId, and its mutation runs in the same write
    // as the credentials.
    return UpdateOnWriter(db, kUserClass, c.userId, mutate, current);
  });
  if (!written) return written.Error();
  return current;
}

Status SqliteStorage::AddSession(const std::string& tokenDigest, const std::string& userId) {
  // WriteOne binds text only, so the time goes in as digits; the column's INTEGER affinity turns
  // it into an integer, which SessionWithRoles reads back with Int.
  return WriteOne("session", "INSERT INTO sessions (token_digest, user_id, created_at) VALUES (?, ?, ?)",
                  {tokenDigest, userId, std::to_string(net::backend::NowMillis())});
}

Result<std::string> SqliteStorage::SessionUser(const std::string& tokenDigest) {
  ReaderLease db(*this);
  SqliteStatement stmt;
  if (!(*db).Prepare("SELECT user_id FROM sessions WHERE token_digest = ?", stmt)) {
    return StorageFailure("session", (*db).LastError());
  }
  stmt.Bind(1, tokenDigest);
  int rc = stmt.Step();
  // An unknown digest gets its own code, so callers can tell it from a storage that failed.
  if (rc == SQLITE_DONE) return Fail(kInvalidSessionToken, "invalid session token");
  if (rc != SQLITE_ROW) return StorageFailure("session", (*db).LastError());
  return stmt.Text(0);
}

// Gets the session and its roles in one query. The LEFT JOIN gives a row per role: two roles make
// two rows, while a user without roles still makes one, with a NULL role. No row at all therefore
// means an unknown digest.
Result<SessionInfo> SqliteStorage::SessionWithRoles(const std::string& tokenDigest) {
  ReaderLease db(*this);
  SqliteStatement stmt;
  if (!(*db).Prepare(
          "SELECT s.user_id, r.role, s.created_at FROM sessions s LEFT JOIN roles r ON r.user_id = s.user_id "
          "WHERE s.token_digest = ? ORDER BY r.role",
          stmt)) {
    return StorageFailure("session", (*db).LastError());
  }
  stmt.Bind(1, tokenDigest);
  std::optional<SessionInfo> session;
  int rc;
  while ((rc = stmt.Step()) == SQLITE_ROW) {
    // User and creation time repeat on each row, so the first row sets them and later rows only
    // add roles.
    if (!session) session = SessionInfo{stmt.Text(0), {}, stmt.Int(2)};
    if (!stmt.IsNull(1)) session->roles.push_back(stmt.Text(1));
  }
  if (rc != SQLITE_DONE) return StorageFailure("session", (*db).LastError());
  if (!session) return Fail(kInvalidSessionToken, "invalid session token");
  return std::move(*session);
}

// Deleting a digest that is not there succeeds, so logging out twice is no error.
Status SqliteStorage::DeleteSession(const std::string& tokenDigest) {
  return WriteOne("session", "DELETE FROM sessions WHERE token_digest = ?", {tokenDigest});
}

Status SqliteStorage::GrantRole(const std::string& userId, const std::string& role) {
  // The primary key is the pair of user and role; OR IGNORE makes granting a role again succeed
  // without a second row.
  return WriteOne("role", "INSERT OR IGNORE INTO roles (user_id, role) VALUES (?, ?)", {userId, role});
}

// A user without roles, or an unknown one, gives an empty list rather than an error.
Result<std::vector<std::string>> SqliteStorage::Roles(const std::string& userId) {
  ReaderLease db(*this);
  SqliteStatement stmt;
  if (!(*db).Prepare("SELECT role FROM roles WHERE user_id = ? ORDER BY role", stmt)) {
    return StorageFailure("roles", (*db).LastError());
  }
  stmt.Bind(1, userId);
  std::vector<std::string> roles;
  int rc;
  while ((rc = stmt.Step()) == SQLITE_ROW) roles.push_back(stmt.Text(0));
  if (rc != SQLITE_DONE) return StorageFailure("roles", (*db).LastError());
  return roles;
}

// Takes no lock on the pool, so it works while readers are lent out; readers_ is filled by Init
// and left unchanged afterwards. A statement cut short returns an error from Step, which the read
// methods report as a storage failure.
void SqliteStorage::Interrupt() {
  writer_.Interrupt();
  for (auto& reader : readers_) reader->Interrupt();
}

}  // namespace server::backend
