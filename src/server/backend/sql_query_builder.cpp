#include "server/backend/sql_query_builder.h"

#include <algorithm>

#include "server/backend/query_decoder.h"

namespace server::backend {

using nlohmann::json;

namespace {

class Builder {
 public:
  explicit Builder(SqlDialect dialect) : dialect_(dialect) {}

  std::string Where(const Query& query) {
    std::string sql = " WHERE class = " + Param(SqlParam::Kind::Text, query.className);
    // The parentheses keep the OR chain of an $in from mixing with the AND around it.
    for (const auto& c : query.where) sql += " AND (" + ConditionSql(c) + ")";
    return sql;
  }

  // The ORDER BY of the query's keys, spelt by `key(i, expression)`.
  template <typename Key>
  std::string Order(const Query& query, Key key) {
    std::string sql;
    bool lastDescending = false;
    for (std::size_t i = 0; i < query.order.size(); ++i) {
      sql += sql.empty() ? " ORDER BY " : ", ";
      sql += key(i, ValueExpr(query.order[i].field, "")) + (query.order[i].descending ? " DESC" : " ASC");
      lastDescending = query.order[i].descending;
    }
    // The sequence breaks ties so that paging with skip is stable; matching
    // the last key's direction keeps index scans usable.
    sql += sql.empty() ? " ORDER BY " : ", ";
    sql += key(query.order.size(), "seq") + (lastDescending ? " DESC" : " ASC");
    return sql;
  }

  // The order keys' values as columns k0, k1... of the page.
  std::string KeyColumns(const Query& query) {
    std::string sql;
    for (std::size_t i = 0; i < query.order.size(); ++i) {
      sql += ", " + ValueExpr(query.order[i].field, "") + " AS k" + std::to_string(i);
    }
    return sql;
  }

  // Adds the value and returns its placeholder. PostgreSQL numbers from 1, so the size after the
  // push is the number: the class name is $1, a JSON value after it "$2::jsonb".
  std::string Param(SqlParam::Kind kind, json value) {
    params_.push_back({kind, std::move(value)});
    if (dialect_ == SqlDialect::Sqlite) return "?";
    std::string p = "$" + std::to_string(params_.size());
    if (kind == SqlParam::Kind::Json) return p + "::jsonb";
    if (kind == SqlParam::Kind::Int) return p + "::bigint";
    return p;
  }

  std::vector<SqlParam> TakeParams() { return std::move(params_); }

 private:
  // Only for names that pass IsColumnField; anything unknown would come out as updated_at.
  static std::string Column(const std::string& field) {
    if (field == "objectId") return "id";
    if (field == "createdAt") return "created_at";
    return "updated_at";
  }

  std::string ValueExpr(const std::string& field, const std::string& member) {
    if (IsColumnField(field)) return Column(field);
    if (member.empty()) return FieldExpression(field, dialect_);
    if (dialect_ == SqlDialect::Sqlite) return "json_extract(data,'$." + field + "." + member + "')";
    return "(data->'" + field + "'->'" + member + "')";
  }

  std::string TypeExpr(const std::string& field, const std::string& member) {
    std::string path = field + (member.empty() ? "" : "." + member);
    if (dialect_ == SqlDialect::Sqlite) return "json_type(data,'$." + path + "')";
    return "jsonb_typeof(" + ValueExpr(field, member) + ")";
  }

  SqlParam::Kind KindFor(const std::string& field) const {
    if (!IsColumnField(field)) return SqlParam::Kind::Json;
    return field == "objectId" ? SqlParam::Kind::Text : SqlParam::Kind::Int;
  }

  // Values bound for SQLite keep their SQL type; PostgreSQL compares JSONB.
  std::string Value(const Condition& c, const json& v) { return Param(KindFor(c.field), v); }

  // Guards an order comparison so that it only matches values of the operand's kind.
  std::string TypeGuard(const Condition& c, const json& v, Condition::Op op) {
    if (IsColumnField(c.field)) return "";
    bool sqlite = dialect_ == SqlDialect::Sqlite;
    // SQLite orders every number before every text and NULL matches nothing,
    // so "below a number" needs no guard; skipping it saves a JSON parse per
    // row on the quiz's "ver" filter.
    bool below = op == Condition::Op::Lt || op == Condition::Op::Lte;
    if (sqlite && below && v.is_number()) return "";
    std::string type = TypeExpr(c.field, c.member);
    if (v.is_number()) return sqlite ? type + " IN ('integer','real') AND " : type + " = 'number' AND ";
    if (v.is_string()) return sqlite ? type + " = 'text' AND " : type + " = 'string' AND ";
    return sqlite ? type + " IN ('true','false') AND " : type + " = 'boolean' AND ";
  }

  std::string Equals(const Condition& c, const json& v, bool negate) {
    std::string expr = ValueExpr(c.field, c.member);
    bool sqlite = dialect_ == SqlDialect::Sqlite;
    // Null matches a missing field as well as a JSON null. SQLite's json_extract gives NULL for
    // both, while PostgreSQL's -> gives NULL only for the missing one, hence the two tests. The
    // columns count as never null.
    if (v.is_null()) {
      if (IsColumnField(c.field)) return negate ? "1=1" : "1=0";
      std::string isNull = sqlite ? expr + " IS NULL" : "(" + expr + " IS NULL OR " + expr + " = 'null'::jsonb)";
      return negate ? "NOT " + isNull : isNull;
    }
    if (v.is_boolean() && sqlite && !IsColumnField(c.field)) {
      // SQLite reads JSON booleans as 1 and 0; the type tells them from numbers.
      std::string test = TypeExpr(c.field, c.member) + " = '" + (v.get<bool>() ? "true" : "false") + "'";
      // The type of a missing field is NULL, and so is the comparison. COALESCE turns that into 0,
      // so that $ne also matches objects without the field.
      return negate ? "NOT COALESCE(" + test + ", 0)" : test;
    }
    // IS NOT and IS DISTINCT FROM treat NULL as an ordinary value, so $ne keeps objects that lack
    // the field; with <> they would drop out.
    if (sqlite) return expr + (negate ? " IS NOT " : " IS ") + Value(c, v);
    return expr + (negate ? " IS DISTINCT FROM " : " = ") + Value(c, v);
  }

  std::string ConditionSql(const Condition& c) {
    std::string expr = ValueExpr(c.field, c.member);
    switch (c.op) {
      case Condition::Op::Eq: return Equals(c, c.value, false);
      case Condition::Op::Ne: return Equals(c, c.value, true);
      case Condition::Op::Lt: return TypeGuard(c, c.value, c.op) + expr + " < " + Value(c, c.value);
      case Condition::Op::Lte: return TypeGuard(c, c.value, c.op) + expr + " <= " + Value(c, c.value);
      case Condition::Op::Gt: return TypeGuard(c, c.value, c.op) + expr + " > " + Value(c, c.value);
      case Condition::Op::Gte: return TypeGuard(c, c.value, c.op) + expr + " >= " + Value(c, c.value);
      case Condition::Op::In: {
        // An empty list matches nothing; without this the condition would be "()", a syntax error.
        if (c.value.empty()) return "1=0";
        std::string sql;
        for (const auto& v : c.value) sql += (sql.empty() ? "" : " OR ") + Equals(c, v, false);
        return sql;
      }
      case Condition::Op::Exists: {
        if (IsColumnField(c.field)) return c.value.get<bool>() ? "1=1" : "1=0";
        return expr + (c.value.get<bool>() ? " IS NOT NULL" : " IS NULL");
      }
    }
    return "1=0";
  }

  SqlDialect dialect_;
  std::vector<SqlParam> params_;
};

}  // namespace

// PostgreSQL queries on these names read the column f_ plus the name, so that column must exist
// before a name is added.
const std::vector<std::string>& MirroredFields() {
  static const std::vector<std::string> fields = {"hot", "ver", "lang", "theme", "inspect"};
  return fields;
}

std::string MirrorColumn(const std::string& field) { return "f_" + field; }

// An expression index is used only when the query spells the same expression, so a change here
// must be made in the index definitions too.
std::string FieldExpression(const std::string& field, SqlDialect dialect) {
  if (dialect == SqlDialect::Sqlite) return "json_extract(data,'$." + field + "')";
  const auto& mirrored = MirroredFields();
  if (std::find(mirrored.begin(), mirrored.end(), field) != mirrored.end()) return MirrorColumn(field);
  return "(data->'" + field + "')";
}

namespace {

// The page's SELECT: seq (and the order keys as k0, k1... when asked), in
// order, with limit and skip.
std::string PageSql(Builder& b, const Query& query, bool keyColumns) {
  std::string sql = "SELECT seq" + (keyColumns ? b.KeyColumns(query) : std::string()) + " FROM objects" +
                    b.Where(query) + b.Order(query, [](std::size_t, const std::string& expr) { return expr; });
  sql += " LIMIT " + b.Param(SqlParam::Kind::Int, query.limit);
  sql += " OFFSET " + b.Param(SqlParam::Kind::Int, query.skip);
  return sql;
}

}  // namespace

SqlStatement BuildFindPage(const Query& query, SqlDialect dialect) {
  Builder b(dialect);
  std::string sql = PageSql(b, query, false);
  return {sql, b.TakeParams()};
}

SqlStatement BuildFind(const Query& query, SqlDialect dialect) {
  Builder b(dialect);
  // The page is chosen from the index alone (the skipped rows are never read
  // from the table), then only its rows are fetched; one statement, one snapshot.
  // The page carries its order keys from the index, so putting its rows in
  // order reads no field from their data.
  std::string sql = "SELECT o.seq, o.id, o.owner, o.created_at, o.updated_at, o.data FROM (" +
                    PageSql(b, query, true) + ") AS p JOIN objects o ON o.seq = p.seq" +
                    b.Order(query, [&](std::size_t i, const std::string&) {
                      return i < query.order.size() ? "p.k" + std::to_string(i) : std::string("p.seq");
                    });
  return {sql, b.TakeParams()};
}

SqlStatement BuildCount(const Query& query, SqlDialect dialect) {
  Builder b(dialect);
  std::string sql = "SELECT COUNT(*) FROM objects" + b.Where(query);
  return {sql, b.TakeParams()};
}

}  // namespace server::backend
