/*
 * Picks the storage from the prefix of the spec and hands over the connection count; an
 * unrecognised prefix is an error.
 */
#include "server/backend/postgres_storage.h"
#include "server/backend/sqlite_storage.h"
#include "server/backend/storage.h"

namespace server::backend {

bool IsPostgres(const std::string& spec) {
  return spec.rfind("postgresql://", 0) == 0 || spec.rfind("postgres://", 0) == 0;
}

Result<std::unique_ptr<Storage>> OpenStorage(const std::string& spec, const std::string& dataDir, int connections) {
  if (spec.empty()) return SqliteStorage::Open(dataDir + "/backend.db", connections);
  // Matches only at the start: "sqlite:data/a.db" loses its 7-character prefix and opens
  // "data/a.db".
  if (spec.rfind("sqlite:", 0) == 0) return SqliteStorage::Open(spec.substr(7), connections);
  if (IsPostgres(spec)) return PostgresStorage::Open(spec, connections);
  return Fail(kInternalError, "unknown storage (use sqlite:PATH or postgresql://...)");
}

}  // namespace server::backend
