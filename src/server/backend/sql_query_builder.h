// Turns a decoded Query into the SELECT of one SQL dialect (SQLite over a
// JSON text column, PostgreSQL over JSONB) with every value as a bound
// parameter. Field names have passed IsValidName, so they may appear in JSON
// paths. The expressions match the storages' index definitions exactly.
// Stateless; thread-safe.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "server/backend/object_model.h"

namespace server::backend {

enum class SqlDialect { Sqlite, Postgres };

struct SqlParam {
  enum class Kind { Json, Text, Int };  // a field value, a text column, an integer column
  Kind kind;
  nlohmann::json value;
};

struct SqlStatement {
  std::string sql;
  std::vector<SqlParam> params;
};

// Selects seq, id, owner, created_at, updated_at, data of the matching objects
// in order, with limit and skip.
SqlStatement BuildFind(const Query& query, SqlDialect dialect);
// The seq of the matching objects in order, with limit and skip: the page
// alone, chosen from the index, for a storage that reads its rows one by one.
SqlStatement BuildFindPage(const Query& query, SqlDialect dialect);
// Counts the matching objects (ignores order, limit and skip).
SqlStatement BuildCount(const Query& query, SqlDialect dialect);

// The expression of a field as the index definitions spell it.
std::string FieldExpression(const std::string& field, SqlDialect dialect);

// The doodle fields that PostgreSQL mirrors in stored generated columns
// ("f_" + name, always equal to data->name), so that the quiz's and the
// inspection's filters and order are read from an index alone.
const std::vector<std::string>& MirroredFields();
std::string MirrorColumn(const std::string& field);

}  // namespace server::backend
