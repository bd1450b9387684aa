/*
 * Keeps objects, credentials, sessions and roles in PostgreSQL over a small pool of libpq
 * connections. Open sets up the schema on a first connection; after that each operation takes a
 * Lease, which borrows a connection through Acquire, opening more on demand up to the limit, and
 * hands it back through Release. Single statements commit by themselves, while updates and
 * sign-ups run between BEGIN and COMMIT and are undone by Release when the method returns early.
 * mutex_ guards the pool's lists and the cancel handles, not the statements running on a leased
 * connection.
 */
#include "server/backend/postgres_storage.h"

#include <libpq-fe.h>

#include <algorithm>
#include <unordered_map>

#include "net/backend/iso_time.h"
#include "server/backend/sql_query_builder.h"
#include "server/backend/storage_failure.h"
#include "server/log.h"

namespace server::backend {

using nlohmann::json;

namespace {

// Runs at each start, so the statements must be harmless to repeat. PQexec sends them as one
// implicit transaction: if one fails, none takes effect. UNIQUE (class, id) is what turns a
// repeated object id into the duplicate error CreateObject retries on.
const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS objects (
  seq BIGSERIAL PRIMARY KEY,
  class TEXT NOT NULL,
  id TEXT NOT NULL,
  owner TEXT NOT NULL,
  created_at BIGINT NOT NULL,
  updated_at BIGINT NOT NULL,
  data JSONB NOT NULL,
  UNIQUE (class, id)
);
-- Superseded by the indexes over the mirror columns below.
DROP INDEX IF EXISTS objects_hot;
DROP INDEX IF EXISTS objects_inspect_hot;
DROP STATISTICS IF EXISTS objects_doodle_fields;
CREATE TABLE IF NOT EXISTS credentials (
  user_id TEXT PRIMARY KEY,
  username TEXT NOT NULL UNIQUE,
  password_hash TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS sessions (
  token_digest TEXT PRIMARY KEY,
  user_id TEXT NOT NULL,
  created_at BIGINT NOT NULL
);
CREATE TABLE IF NOT EXISTS roles (
  user_id TEXT NOT NULL,
  role TEXT NOT NULL,
  PRIMARY KEY (user_id, role)
);
)sql";

// The mirror columns that an older database lacks. Adding them rewrites the
// table once; asking first keeps later starts from taking the table's lock.
std::string MissingMirrorColumns(PGconn* db) {
  // With two columns missing this gives one ALTER TABLE with two ADD COLUMN parts, so the rewrite
  // happens once for both; with none missing, an empty string.
  std::string sql;
  for (const auto& field : MirroredFields()) {
    std::string column = MirrorColumn(field);
    const char* name = column.c_str();
    PGresult* r = PQexecParams(db,
                               "SELECT 1 FROM pg_attribute WHERE attrelid = 'objects'::regclass AND attname = $1 "
                               "AND NOT attisdropped",
                               1, nullptr, &name, nullptr, nullptr, 0);
    bool present = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1;
    PQclear(r);
    if (present) continue;
    sql += std::string(sql.empty() ? "ALTER TABLE objects " : ", ") + "ADD COLUMN IF NOT EXISTS " + column +
           " jsonb GENERATED ALWAYS AS (data->'" + field + "') STORED";
  }
  return sql.empty() ? "" : sql + ";\n";
}

// objects_rank carries the quiz's filter fields, so a page deep in the ranking
// is found without reading the skipped rows from the table; the free-drawing
// quiz (an empty theme) walks objects_theme_rank. Without statistics
// on the type tests of the filters the planner guesses that few doodles match
// and sorts the whole table instead of walking objects_rank; ANALYZE (and
// autovacuum) fill them in.
std::string MirrorIndexes() {
  std::string types;
  for (const auto& field : MirroredFields()) {
    types += std::string(types.empty() ? "" : ", ") + "(jsonb_typeof(" + MirrorColumn(field) + "))";
  }
  // These names are written out while the columns come from MirroredFields, so on a new database
  // Init fails if f_hot, f_ver, f_lang, f_theme or f_inspect is no longer among them. IF NOT
  // EXISTS goes by name alone: a changed definition needs a new name to take effect on an existing
  // database.
  return "CREATE INDEX IF NOT EXISTS objects_rank ON objects (class, f_hot, seq) INCLUDE (f_ver, f_lang, f_theme);\n"
         "CREATE INDEX IF NOT EXISTS objects_theme_rank ON objects (class, f_theme, f_hot, seq) "
         "INCLUDE (f_ver, f_lang);\n"
         "CREATE INDEX IF NOT EXISTS objects_inspect_rank ON objects (class, f_inspect, f_hot, seq);\n"
         "CREATE STATISTICS IF NOT EXISTS objects_field_types ON " +
         types + " FROM objects;\n";
}

// ReadText relies on this column order, and UpdateLocked takes seq from column 0.
const char* kSelectColumns = "SELECT seq, id, owner, created_at, updated_at, data FROM objects";

// One statement's result, cleared when it goes out of scope.
class PgResult {
 public:
  // Takes ownership of r. A null result, which libpq returns when it runs out of memory, reads as
  // a failure and is fine for PQclear.
  explicit PgResult(PGresult* r) : r_(r) {}
  ~PgResult() { PQclear(r_); }
  PgResult(const PgResult&) = delete;
  PgResult& operator=(const PgResult&) = delete;
  bool Ok() const {
    auto s = PQresultStatus(r_);
    return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
  }
  bool UniqueViolation() const {
    const char* state = PQresultErrorField(r_, PG_DIAG_SQLSTATE);
    return state != nullptr && std::string(state) == "23505";
  }
  std::string Error() const { return PQresultErrorMessage(r_); }
  int Rows() const { return PQntuples(r_); }
  std::string Text(int row, int column) const { return PQgetvalue(r_, row, column); }
  const char* View(int row, int column) const { return PQgetvalue(r_, row, column); }
  bool IsNull(int row, int column) const { return PQgetisnull(r_, row, column) != 0; }
  // For integer columns that are not NULL: a NULL reads as empty text, on which stoll throws.
  std::int64_t Int(int row, int column) const { return std::stoll(PQgetvalue(r_, row, column)); }
  int Affected() const { return std::atoi(PQcmdTuples(r_)); }

 private:
  PGresult* r_;
};

}  // namespace

// One connection of the pool with what belongs to it. Used by the thread
// that holds its lease, except `cancel`, which any thread may use.
struct PostgresStorage::Pooled {
  PGconn* db = nullptr;
  // Made when the connection opens: cancelling through it needs nothing from
  // the connection, which another thread is using.
  PGcancel* cancel = nullptr;
  // The statements prepared on this connection, by their text, so that the
  // database parses and plans each once.
  std::unordered_map<std::string, std::string> prepared;
};

namespace {

using Pooled = PostgresStorage::Pooled;

// Runs a statement of fixed text, prepared on first use. The queries built
// from where clauses are not prepared: their plan depends on the values
// (limit, skip, the filters), which a generic plan would not weigh.
PGresult* Exec(Pooled& c, const std::string& sql, const std::vector<std::string>& args) {
  // The pointers refer to the strings in args, which outlive the call. Values go as text with no
  // types given, so the server infers them from the statement.
  std::vector<const char*> values;
  for (const auto& a : args) values.push_back(a.c_str());
  auto it = c.prepared.find(sql);
  if (it == c.prepared.end()) {
    // Names run s0, s1, s2 by the number already prepared. Entries are removed only all together,
    // when the connection is reopened, so a name is not used twice in one server session.
    std::string name = "s" + std::to_string(c.prepared.size());
    PGresult* prepared = PQprepare(c.db, name.c_str(), sql.c_str(), static_cast<int>(values.size()), nullptr);
    bool ok = PQresultStatus(prepared) == PGRES_COMMAND_OK;
    PQclear(prepared);
    if (!ok) {
      // The one-off run gives the caller a result with its own error to report. Nothing is
      // remembered, so the next use prepares again.
      return PQexecParams(c.db, sql.c_str(), static_cast<int>(values.size()), nullptr, values.data(), nullptr,
                          nullptr, 0);
    }
    it = c.prepared.emplace(sql, std::move(name)).first;
  }
  return PQexecPrepared(c.db, it->second.c_str(), static_cast<int>(values.size()), values.data(), nullptr, nullptr,
                        0);
}

PGresult* ExecUnprepared(Pooled& c, const std::string& sql, const std::vector<std::string>& args) {
  std::vector<const char*> values;
  for (const auto& a : args) values.push_back(a.c_str());
  return PQexecParams(c.db, sql.c_str(), static_cast<int>(values.size()), nullptr, values.data(), nullptr, nullptr,
                      0);
}

std::string Dump(const json& data) { return data.dump(-1, ' ', false, json::error_handler_t::replace); }

StoredText ReadText(const PgResult& r, int row, const std::string& className) {
  StoredText object;
  object.className = className;
  object.objectId = r.Text(row, 1);
  object.owner = r.Text(row, 2);
  object.createdAt = r.Int(row, 3);
  object.updatedAt = r.Int(row, 4);
  object.data = r.Text(row, 5);
  return object;
}

StoredObject ReadRow(const PgResult& r, int row, const std::string& className) {
  return ParseStored(ReadText(r, row, className));
}

std::vector<std::string> TextParams(const std::vector<SqlParam>& params) {
  std::vector<std::string> out;
  for (const auto& p : params) {
    // A Json parameter keeps JSON form, so the string abc travels with its quotes; a plain string
    // travels without them, and numbers and booleans as their JSON text, such as 5 or true.
    if (p.kind == SqlParam::Kind::Json) {
      out.push_back(Dump(p.value));
    } else if (p.value.is_string()) {
      out.push_back(p.value.get<std::string>());
    } else {
      out.push_back(p.value.dump());
    }
  }
  return out;
}

// The placeholders follow the order of InsertArgs; the two change together.
std::string InsertSql() {
  return "INSERT INTO objects (class, id, owner, created_at, updated_at, data) VALUES ($1,$2,$3,$4,$5,$6::jsonb)";
}

std::vector<std::string> InsertArgs(const StoredObject& o) {
  return {o.className, o.objectId, o.owner, std::to_string(o.createdAt), std::to_string(o.updatedAt), Dump(o.data)};
}

}  // namespace

// Holds one pooled connection for a scope. Methods declare it before their PgResults, so these are
// cleared before the connection goes back. A thread holding one must not take another: with a pool
// of one, Acquire would wait for a release that cannot come.
class PostgresStorage::Lease {
 public:
  explicit Lease(PostgresStorage& storage) : storage_(storage), db_(storage.Acquire()) {}
  ~Lease() { storage_.Release(db_); }
  Pooled& operator*() const { return db_; }

 private:
  PostgresStorage& storage_;
  Pooled& db_;
};

Result<std::unique_ptr<Storage>> PostgresStorage::Open(const std::string& conninfo, int connections) {
  std::unique_ptr<PostgresStorage> storage(new PostgresStorage());
  // The connection string may hold a password: only the failure's text is logged.
  if (auto e = storage->Init(conninfo, connections); !e.empty()) return StorageFailure("open", e);
  return std::unique_ptr<Storage>(std::move(storage));
}

PostgresStorage::~PostgresStorage() {
  // Closes every connection, leased or not, so no operation may still be running.
  for (auto& c : all_) {
    if (c->cancel != nullptr) PQfreeCancel(c->cancel);
    PQfinish(c->db);
  }
}

namespace {

// The schema set-up's "already exists, skipping" notices would land on
// standard error at every start; warnings go to the log.
void OnNotice(void*, const char* message) {
  std::string_view text(message);
  if (text.rfind("WARNING", 0) == 0) LogWarning(text.substr(0, text.find_last_not_of('\n') + 1));
}

// Returns the connection even when it failed, because its error text is still wanted; the caller
// has to check PQstatus and finish it.
PGconn* Connect(const std::string& conninfo) {
  PGconn* db = PQconnectdb(conninfo.c_str());
  if (PQstatus(db) == CONNECTION_OK) PQsetNoticeProcessor(db, OnNotice, nullptr);
  return db;
}

}  // namespace

std::string PostgresStorage::Init(const std::string& conninfo, int connections) {
  conninfo_ = conninfo;
  // At least one connection is needed, so 0 or a negative number counts as 1. Only that one is
  // opened here; Acquire opens the rest when they are wanted.
  limit_ = static_cast<std::size_t>(std::max(1, connections));
  // Entering the pool before the status check leaves the closing to the destructor, also when
  // connecting fails.
  all_.push_back(std::make_unique<Pooled>());
  PGconn* db = all_.back()->db = Connect(conninfo);
  if (PQstatus(db) != CONNECTION_OK) return PQerrorMessage(db);
  all_.back()->cancel = PQgetCancel(db);
  idle_.push_back(all_.back().get());
  // Several servers may start at once on a new database.
  PgResult lock(PQexec(db, "SELECT pg_advisory_lock(5055)"));
  PgResult schema(PQexec(db, kSchema));
  // The columns must exist before the indexes over them, and both need the table. After a failed
  // schema a trivial statement runs instead, so the unlock below is still reached.
  PgResult mirrors(PQexec(db, schema.Ok() ? (MissingMirrorColumns(db) + MirrorIndexes()).c_str() : "SELECT 1"));
  PgResult unlock(PQexec(db, "SELECT pg_advisory_unlock(5055)"));
  if (!schema.Ok()) return schema.Error();
  if (!mirrors.Ok()) return mirrors.Error();
  PgResult analyze(PQexec(db, "ANALYZE objects"));
  return "";
}

PostgresStorage::Pooled& PostgresStorage::Acquire() {
  std::unique_lock<std::mutex> lock(mutex_);
  // opening_ counts connections being made while the mutex is free, so that threads together stay
  // within limit_: with a limit of 4, three open and one opening, the next thread waits.
  while (idle_.empty() && all_.size() + opening_ < limit_) {
    ++opening_;
    // Connecting can take long; other threads must be able to release and acquire meanwhile.
    lock.unlock();
    PGconn* fresh = Connect(conninfo_);
    lock.lock();
    --opening_;
    if (PQstatus(fresh) == CONNECTION_OK) {
      all_.push_back(std::make_unique<Pooled>());
      all_.back()->db = fresh;
      all_.back()->cancel = PQgetCancel(fresh);
      // Goes straight to this caller without passing through idle_. all_ holds pointers, so the
      // reference stays good when all_ grows.
      return *all_.back();
    }
    // The pool already holds one that works; wait for it rather than fail.
    LogWarning(std::string("storage: cannot open another connection: ") + PQerrorMessage(fresh));
    PQfinish(fresh);
    break;
  }
  free_.wait(lock, [this] { return !idle_.empty(); });
  Pooled& c = *idle_.back();
  idle_.pop_back();
  lock.unlock();
  // A connection the server dropped (restart, idle kill) is reopened once;
  // the new server process knows none of its statements and has a new cancel key.
  if (PQstatus(c.db) != CONNECTION_OK) {
    PQreset(c.db);
    c.prepared.clear();
    PGcancel* cancel = PQgetCancel(c.db);
    // Interrupt reads cancel under the mutex from other threads. After the swap the old handle is
    // out of its reach and can be freed without the lock.
    lock.lock();
    std::swap(c.cancel, cancel);
    lock.unlock();
    if (cancel != nullptr) PQfreeCancel(cancel);
  }
  return c;
}

// Asks the server to cancel what the leased connections are running; the threads using them see
// their statement fail in the ordinary way. A leased connection that runs nothing is not affected.
void PostgresStorage::Interrupt() {
  // Holding the mutex through the loop keeps Acquire from swapping out a handle while PQcancel
  // uses it.
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto& c : all_) {
    if (std::find(idle_.begin(), idle_.end(), c.get()) != idle_.end()) continue;
    char error[256];
    if (c->cancel != nullptr) PQcancel(c->cancel, error, sizeof error);
  }
}

void PostgresStorage::Release(Pooled& connection) {
  // A connection left inside a failed transaction must not serve the next caller.
  if (PQtransactionStatus(connection.db) != PQTRANS_IDLE) PQclear(PQexec(connection.db, "ROLLBACK"));
  {
    std::lock_guard<std::mutex> lock(mutex_);
    idle_.push_back(&connection);
  }
  free_.notify_one();
}

Status PostgresStorage::Create(const StoredObject& object) {
  Lease db(*this);
  PgResult r(Exec(*db, InsertSql(), InsertArgs(object)));
  if (r.UniqueViolation()) return Fail(kDuplicateValue, "duplicate value");
  if (!r.Ok()) return StorageFailure("create", r.Error());
  return OkStatus();
}

Result<StoredText> PostgresStorage::GetText(const std::string& className, const std::string& objectId) {
  Lease db(*this);
  PgResult r(Exec(*db, std::string(kSelectColumns) + " WHERE class = $1 AND id = $2", {className, objectId}));
  if (!r.Ok()) return StorageFailure("get", r.Error());
  if (r.Rows() == 0) return Fail(kObjectNotFound, "object not found");
  return ReadText(r, 0, className);
}

namespace {

// Locks, reads, mutates and writes one object inside the caller's transaction.
Result<StoredObject> UpdateLocked(Pooled& db, const std::string& className, const std::string& objectId,
                                  const Mutation& mutate) {
  // FOR UPDATE keeps the row locked until the caller's transaction ends, so a second update waits
  // and then reads the first one's result: two increments of 1 on a stored 5 give 6 and 7, not 6
  // twice.
  PgResult r(
      Exec(db, std::string(kSelectColumns) + " WHERE class = $1 AND id = $2 FOR UPDATE", {className, objectId}));
  if (!r.Ok()) return StorageFailure("update", r.Error());
  if (r.Rows() == 0) return Fail(kObjectNotFound, "object not found");
  StoredObject current = ReadRow(r, 0, className);
  auto next = mutate(current);
  if (!next) return next.Error();
  current.data = std::move(*next);
  // updatedAt must not run backwards when the clock does: a stored 2000 stays 2000 at a clock of
  // 1990.
  current.updatedAt = std::max(net::backend::NowMillis(), current.updatedAt);
  PgResult w(Exec(db, "UPDATE objects SET data = $1::jsonb, updated_at = $2 WHERE seq = $3",
                  {Dump(current.data), std::to_string(current.updatedAt), r.Text(0, 0)}));
  if (!w.Ok()) return StorageFailure("update", w.Error());
  return current;
}

}  // namespace

Result<StoredObject> PostgresStorage::Update(const std::string& className, const std::string& objectId,
                                             const Mutation& mutate) {
  Lease db(*this);
  PgResult begin(PQexec((*db).db, "BEGIN"));
  if (!begin.Ok()) return StorageFailure("update", begin.Error());
  auto updated = UpdateLocked(*db, className, objectId, mutate);
  if (!updated) return updated.Error();  // the lease rolls back
  PgResult commit(PQexec((*db).db, "COMMIT"));
  if (!commit.Ok()) return StorageFailure("update", commit.Error());
  return updated;
}

std::optional<StoredObject> PostgresStorage::IncrementInPlace(const std::string& className,
                                                              const std::string& objectId,
                                                              const std::vector<FieldChange>& increments,
                                                              const std::string& requiredOwner) {
  // data || {"f": old + n, ...} with every field checked to hold an integer
  // (or be absent); names and amounts are parameters like everything else.
  std::vector<std::string> args = {className, objectId, std::to_string(net::backend::NowMillis())};
  // For one change of field n by 2, after the three arguments above, n becomes $4 and 2 becomes
  // $5, and sets reads "$4::text, COALESCE((data->>$4::text)::bigint, 0) + $5::bigint". Since
  // fields are parameters, the statement text varies only with their number and the owner
  // condition, so few are prepared.
  std::string sets, guards;
  for (const auto& change : increments) {
    args.push_back(change.field);
    std::string name = "$" + std::to_string(args.size()) + "::text";
    args.push_back(std::to_string(change.value.get<std::int64_t>()));
    std::string amount = "$" + std::to_string(args.size()) + "::bigint";
    sets += (sets.empty() ? "" : ", ") + name + ", COALESCE((data->>" + name + ")::bigint, 0) + " + amount;
    // At most 18 digits always fit a bigint, so the cast in sets cannot fail on a row that passes;
    // a stored 1.5 or string makes the update match no row.
    guards += " AND (data->" + name + " IS NULL OR (jsonb_typeof(data->" + name + ") = 'number' AND (data->>" +
              name + ") ~ '^-?[0-9]{1,18}$'))";
  }
  std::string sql = "UPDATE objects SET data = data || jsonb_build_object(" + sets +
                    "), updated_at = GREATEST(updated_at, $3::bigint) WHERE class = $1 AND id = $2" + guards;
  // An object of another owner then matches no row, and CheckedUpdate gives the refusal.
  if (!requiredOwner.empty()) {
    args.push_back(requiredOwner);
    sql += " AND owner = $" + std::to_string(args.size());
  }
  // Only the counters come back, not the whole record to be parsed again.
  sql += " RETURNING seq, id, owner, created_at, updated_at";
  // The field names sit at $4, $6, $8 and so on, each followed by its amount.
  for (std::size_t i = 0; i < increments.size(); ++i) sql += ", (data->>$" + std::to_string(4 + 2 * i) + "::text)";
  Lease db(*this);
  PgResult r(Exec(*db, sql, args));
  // An overflow or any other refusal falls back to the checked path.
  if (!r.Ok() || r.Rows() != 1) return std::nullopt;
  // data holds only the counters, from column 5 on, in the order of increments; the caller must
  // not take it for the whole record.
  StoredObject updated{className, r.Text(0, 1), r.Text(0, 2), r.Int(0, 3), r.Int(0, 4), json::object()};
  for (std::size_t i = 0; i < increments.size(); ++i) {
    updated.data[increments[i].field] = r.Int(0, 5 + static_cast<int>(i));
  }
  return updated;
}

Status PostgresStorage::Delete(const std::string& className, const std::string& objectId) {
  Lease db(*this);
  PgResult r(Exec(*db, "DELETE FROM objects WHERE class = $1 AND id = $2", {className, objectId}));
  if (!r.Ok()) return StorageFailure("delete", r.Error());
  if (r.Affected() == 0) return Fail(kObjectNotFound, "object not found");
  return OkStatus();
}

Result<TextQueryResult> PostgresStorage::FindText(const Query& query) {
  Lease db(*this);
  TextQueryResult result;
  // A limit of 0 asks for no objects, so with count set only the counting statement runs.
  if (query.limit > 0) {
    auto statement = BuildFind(query, SqlDialect::Postgres);
    PgResult r(ExecUnprepared(*db, statement.sql, TextParams(statement.params)));
    if (!r.Ok()) return StorageFailure("find", r.Error());
    for (int i = 0; i < r.Rows(); ++i) result.objects.push_back(ReadText(r, i, query.className));
  }
  if (query.count) {
    auto statement = BuildCount(query, SqlDialect::Postgres);
    PgResult r(ExecUnprepared(*db, statement.sql, TextParams(statement.params)));
    if (!r.Ok()) return StorageFailure("find", r.Error());
    result.count = r.Int(0, 0);
  }
  return result;
}

Result<std::vector<StoredText>> PostgresStorage::GetManyText(const std::string& className,
                                                             const std::vector<std::string>& objectIds) {
  std::vector<StoredText> out;
  if (objectIds.empty()) return out;
  // The ids travel as one text[] parameter, in the array literal's quoted form.
  std::string array = "{";
  // Ids ab and c"d give {"ab","c\"d"}. As the ids are one parameter, the statement text is the
  // same for any number of them and is prepared once.
  for (std::size_t i = 0; i < objectIds.size(); ++i) {
    array += i ? ",\"" : "\"";
    for (char c : objectIds[i]) {
      if (c == '"' || c == '\\') array += '\\';
      array += c;
    }
    array += '"';
  }
  array += "}";
  Lease db(*this);
  PgResult r(
      Exec(*db, std::string(kSelectColumns) + " WHERE class = $1 AND id = ANY($2::text[])", {className, array}));
  if (!r.Ok()) return StorageFailure("get", r.Error());
  // Rows come in no particular order and ids not found are simply absent, so callers match by
  // objectId, as FetchTargets does.
  for (int i = 0; i < r.Rows(); ++i) out.push_back(ReadText(r, i, className));
  return out;
}

Status PostgresStorage::CreateUser(const StoredObject& user, const UserCredentials& c) {
  Lease db(*this);
  // Credentials and user object are written in one transaction, so a failure in either leaves
  // neither.
  PgResult begin(PQexec((*db).db, "BEGIN"));
  if (!begin.Ok()) return StorageFailure("sign-up", begin.Error());
  PgResult r(Exec(*db, "INSERT INTO credentials (user_id, username, password_hash) VALUES ($1,$2,$3)",
                  {c.userId, c.username, c.passwordHash}));
  if (r.UniqueViolation()) return Fail(kUsernameTaken, "username taken");
  if (!r.Ok()) return StorageFailure("sign-up", r.Error());
  PgResult o(Exec(*db, InsertSql(), InsertArgs(user)));
  if (o.UniqueViolation()) return Fail(kDuplicateValue, "duplicate value");
  if (!o.Ok()) return StorageFailure("sign-up", o.Error());
  PgResult commit(PQexec((*db).db, "COMMIT"));
  if (!commit.Ok()) return StorageFailure("sign-up", commit.Error());
  return OkStatus();
}

Result<UserCredentials> PostgresStorage::FindCredentials(const std::string& username) {
  Lease db(*this);
  PgResult r(Exec(*db, "SELECT user_id, username, password_hash FROM credentials WHERE username = $1", {username}));
  if (!r.Ok()) return StorageFailure("log-in", r.Error());
  if (r.Rows() == 0) return Fail(kObjectNotFound, "no such user");
  return UserCredentials{r.Text(0, 0), r.Text(0, 1), r.Text(0, 2)};
}

Result<StoredObject> PostgresStorage::UpdateUser(const UserCredentials& c, const Mutation& mutate) {
  Lease db(*this);
  // New credentials and the user object take effect together: when mutate refuses, the credential
  // change is rolled back with it.
  PgResult begin(PQexec((*db).db, "BEGIN"));
  if (!begin.Ok()) return StorageFailure("credentials", begin.Error());
  PgResult r(Exec(*db, "UPDATE credentials SET username = $1, password_hash = $2 WHERE user_id = $3",
                  {c.username, c.passwordHash, c.userId}));
  if (r.UniqueViolation()) return Fail(kUsernameTaken, "username taken");  // the lease rolls back
  if (!r.Ok()) return StorageFailure("credentials", r.Error());
  auto updated = UpdateLocked(*db, kUserClass, c.userId, mutate);
  if (!updated) return updated.Error();
  PgResult commit(PQexec((*db).db, "COMMIT"));
  if (!commit.Ok()) return StorageFailure("credentials", commit.Error());
  return updated;
}

Status PostgresStorage::AddSession(const std::string& tokenDigest, const std::string& userId) {
  Lease db(*this);
  PgResult r(Exec(*db, "INSERT INTO sessions (token_digest, user_id, created_at) VALUES ($1,$2,$3)",
                  {tokenDigest, userId, std::to_string(net::backend::NowMillis())}));
  if (!r.Ok()) return StorageFailure("session", r.Error());
  return OkStatus();
}

Result<std::string> PostgresStorage::SessionUser(const std::string& tokenDigest) {
  Lease db(*this);
  PgResult r(Exec(*db, "SELECT user_id FROM sessions WHERE token_digest = $1", {tokenDigest}));
  if (!r.Ok()) return StorageFailure("session", r.Error());
  if (r.Rows() == 0) return Fail(kInvalidSessionToken, "invalid session token");
  return r.Text(0, 0);
}

Result<SessionInfo> PostgresStorage::SessionWithRoles(const std::string& tokenDigest) {
  Lease db(*this);
  // The LEFT JOIN gives one row per role, or a single row with a NULL role for a user who has
  // none, so no rows at all means no such session. User and creation time repeat in each row and
  // are read from the first.
  PgResult r(
      Exec(*db,
           "SELECT s.user_id, r.role, s.created_at FROM sessions s LEFT JOIN roles r ON r.user_id = s.user_id "
           "WHERE s.token_digest = $1 ORDER BY r.role",
           {tokenDigest}));
  if (!r.Ok()) return StorageFailure("session", r.Error());
  if (r.Rows() == 0) return Fail(kInvalidSessionToken, "invalid session token");
  SessionInfo session{r.Text(0, 0), {}, std::stoll(r.Text(0, 2))};
  for (int i = 0; i < r.Rows(); ++i) {
    if (!r.IsNull(i, 1)) session.roles.push_back(r.Text(i, 1));
  }
  return session;
}

// An unknown digest is a success as well, so deleting the same session twice is no error.
Status PostgresStorage::DeleteSession(const std::string& tokenDigest) {
  Lease db(*this);
  PgResult r(Exec(*db, "DELETE FROM sessions WHERE token_digest = $1", {tokenDigest}));
  if (!r.Ok()) return StorageFailure("session", r.Error());
  return OkStatus();
}

Status PostgresStorage::GrantRole(const std::string& userId, const std::string& role) {
  Lease db(*this);
  // The primary key over both columns makes a repeated grant a conflict, which is skipped without
  // error.
  PgResult r(Exec(*db, "INSERT INTO roles (user_id, role) VALUES ($1,$2) ON CONFLICT DO NOTHING", {userId, role}));
  if (!r.Ok()) return StorageFailure("role", r.Error());
  return OkStatus();
}

// A user without roles, or an unknown one, gives an empty list rather than an error.
Result<std::vector<std::string>> PostgresStorage::Roles(const std::string& userId) {
  Lease db(*this);
  PgResult r(Exec(*db, "SELECT role FROM roles WHERE user_id = $1 ORDER BY role", {userId}));
  if (!r.Ok()) return StorageFailure("roles", r.Error());
  std::vector<std::string> roles;
  for (int i = 0; i < r.Rows(); ++i) roles.push_back(r.Text(i, 0));
  return roles;
}

}  // namespace server::backend
