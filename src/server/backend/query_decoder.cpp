/*
 * Turns the text parameters of a find request into a Query of checked conditions, order keys and
 * limits. DecodeQuery drives the work: it passes the "where" text to DecodeWhere, which takes one
 * field at a time and appends one Condition per operator to a shared vector, then reads the
 * remaining parameters through the count and name-list helpers. Field names are validated before
 * they enter the query, and the first error ends decoding, so a caller gets either a complete
 * Query or a failure. No state outlives a call except a constant operator table.
 */
#include "server/backend/query_decoder.h"

#include <charconv>

#include "net/backend/iso_time.h"
#include "server/backend/names.h"

namespace server::backend {

using nlohmann::json;

namespace {

constexpr std::size_t kMaxInList = 1000;
constexpr std::size_t kMaxConditions = 64;

bool IsScalar(const json& v) { return v.is_string() || v.is_number() || v.is_boolean() || v.is_null(); }

Result<Condition::Op> OperatorFor(const std::string& name) {
  static const std::map<std::string, Condition::Op> ops = {
      {"$ne", Condition::Op::Ne},         {"$lt", Condition::Op::Lt},   {"$lte", Condition::Op::Lte},
      {"$gt", Condition::Op::Gt},         {"$gte", Condition::Op::Gte}, {"$in", Condition::Op::In},
      {"$exists", Condition::Op::Exists}, {"$eq", Condition::Op::Eq}};
  auto it = ops.find(name);
  // An unknown operator fails the whole query; skipping it would drop a condition and return more
  // objects than asked for.
  if (it == ops.end()) return Fail(kInvalidQuery, "unsupported query operator");
  return it->second;
}

// A comparison value: a scalar, or a Pointer / Date, which compare by one member.
Status DecodeOperand(const std::string& field, const json& value, Condition& out) {
  if (IsScalar(value)) {
    // The parser holds non-negative integers as unsigned, so 9223372036854775808 arrives here
    // intact but does not fit a signed 64-bit integer.
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > INT64_MAX) {
      return Fail(kInvalidQuery, "number out of range");
    }
    out.value = value;
    return OkStatus();
  }
  if (!value.is_object()) return Fail(kInvalidQuery, "cannot compare " + field + " with that value");
  auto type = value.find("__type");
  // The member tells which part of the stored object to compare; for a pointer only objectId
  // counts, so its className is not looked at here.
  if (type != value.end() && *type == "Pointer" && value.contains("objectId") && value["objectId"].is_string()) {
    out.member = "objectId";
    out.value = value["objectId"];
    return OkStatus();
  }
  if (type != value.end() && *type == "Date" && value.contains("iso") && value["iso"].is_string()) {
    auto ms = net::backend::ParseIsoTime(value["iso"].get<std::string>());
    if (!ms) return Fail(kInvalidQuery, "bad date in query");
    // Column fields compare as the parsed time value itself, with no member; a date in any other
    // field is compared through its "iso" text.
    if (IsColumnField(field)) {
      out.value = *ms;
    } else {
      out.member = "iso";
      out.value = net::backend::FormatIsoTime(
          *ms);  // stored dates are in this exact form, so text order is time order
    }
    return OkStatus();
  }
  return Fail(kInvalidQuery, "cannot compare " + field + " with that value");
}

Status DecodeFieldConstraint(const std::string& field, const json& constraint, std::vector<Condition>& out) {
  // {"$gt": 5, "$lte": 10} is a set of operators and yields two conditions, which share the field.
  // A scalar, or an object with "__type", is an operand for equality. An empty object also goes
  // that way, and DecodeOperand then refuses it.
  bool operators = constraint.is_object() && !constraint.empty() && !constraint.contains("__type");
  if (!operators) {
    Condition c{field, "", Condition::Op::Eq, nullptr};
    if (auto s = DecodeOperand(field, constraint, c); !s) return s;
    out.push_back(std::move(c));
    return OkStatus();
  }
  for (const auto& [name, operand] : constraint.items()) {
    auto op = OperatorFor(name);
    if (!op) return op.Error();
    Condition c{field, "", *op, nullptr};
    if (*op == Condition::Op::Exists) {
      if (!operand.is_boolean()) return Fail(kInvalidQuery, "$exists needs true or false");
      c.value = operand;
    } else if (*op == Condition::Op::In) {
      // An empty list is accepted and gives a condition with an empty array.
      if (!operand.is_array() || operand.size() > kMaxInList) return Fail(kInvalidQuery, "$in needs a list");
      c.value = json::array();
      for (const auto& item : operand) {
        Condition one{field, "", Condition::Op::Eq, nullptr};
        if (auto s = DecodeOperand(field, item, one); !s) return s;
        // One condition has room for a single member, so all items must agree on it: a pointer
        // (objectId) beside a plain string (no member) is refused. The first item sets the member,
        // hence the test for an empty list.
        if (!c.value.empty() && one.member != c.member) return Fail(kInvalidQuery, "$in mixes kinds of values");
        c.member = one.member;
        c.value.push_back(one.value);
      }
    } else {
      if (auto s = DecodeOperand(field, operand, c); !s) return s;
      // Null has no order, so it is accepted only for equality, inequality and inside $in.
      if (c.value.is_null() && *op != Condition::Op::Ne && *op != Condition::Op::Eq) {
        return Fail(kInvalidQuery, "cannot order-compare with null");
      }
    }
    out.push_back(std::move(c));
  }
  return OkStatus();
}

// An absent parameter gives the fallback, and a value above max is lowered to max instead of
// failing.
Result<int> DecodeCount(const std::map<std::string, std::string>& params, const char* name, int fallback, int max) {
  auto it = params.find(name);
  if (it == params.end()) return fallback;
  int value = 0;
  const std::string& text = it->second;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check refuses trailing text such as "12abc". Empty text and numbers too large for int
  // set ec, so they fail before the clamp could apply.
  if (ec != std::errc() || end != text.data() + text.size() || value < 0) {
    return Fail(kInvalidQuery, std::string(name) + " must be a non-negative integer");
  }
  return std::min(value, max);
}

// Empty names are dropped and do not count towards max: "a,,b," gives a and b.
Result<std::vector<std::string>> SplitNames(const std::string& text, std::size_t max) {
  std::vector<std::string> names;
  std::size_t start = 0;
  // A trailing comma leaves start equal to the size, where substr is still valid and returns an
  // empty string.
  while (start <= text.size()) {
    auto comma = text.find(',', start);
    std::string name = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (!name.empty()) names.push_back(name);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  if (names.size() > max) return Fail(kInvalidQuery, "too many names");
  return names;
}

}  // namespace

bool IsColumnField(const std::string& field) {
  return field == "objectId" || field == "createdAt" || field == "updatedAt";
}

Result<std::vector<Condition>> DecodeWhere(const std::string& whereText) {
  std::vector<Condition> conditions;
  if (whereText.empty()) return conditions;
  // With exceptions turned off, bad JSON comes back as a discarded value, which must be tested
  // before any other use.
  json where = json::parse(whereText, nullptr, false);
  if (where.is_discarded()) return Fail(kInvalidJson, "where is not valid JSON");
  if (!where.is_object()) return Fail(kInvalidQuery, "where must be a JSON object");
  for (const auto& [field, constraint] : where.items()) {
    if (!field.empty() && field[0] == '$') return Fail(kInvalidQuery, "unsupported query operator " + field);
    if (!IsValidName(field)) return Fail(kInvalidKeyName, "invalid field name in where");
    if (auto s = DecodeFieldConstraint(field, constraint, conditions); !s) return s.Error();
    // The vector grows across fields, so the cap covers the whole query; several operators on one
    // field each count.
    if (conditions.size() > kMaxConditions) return Fail(kInvalidQuery, "too many conditions");
  }
  return conditions;
}

Result<Query> DecodeQuery(const std::string& className, const std::map<std::string, std::string>& params) {
  Query query;
  query.className = className;
  auto where = params.find("where");
  auto conditions = DecodeWhere(where == params.end() ? "" : where->second);
  if (!conditions) return conditions.Error();
  query.where = std::move(*conditions);

  auto limit = DecodeCount(params, "limit", kDefaultLimit, kMaxLimit);
  if (!limit) return limit.Error();
  query.limit = *limit;
  auto skip = DecodeCount(params, "skip", 0, 100'000'000);
  if (!skip) return skip.Error();
  query.skip = *skip;

  if (auto order = params.find("order"); order != params.end()) {
    auto keys = SplitNames(order->second, 8);
    if (!keys) return keys.Error();
    for (auto& key : *keys) {
      OrderKey k{key, false};
      // SplitNames never returns an empty name, so key[0] exists. "-score,name" sorts by score
      // descending, then by name ascending.
      if (key[0] == '-') k = {key.substr(1), true};
      if (!IsValidName(k.field)) return Fail(kInvalidKeyName, "invalid field name in order");
      query.order.push_back(std::move(k));
    }
  }
  if (auto include = params.find("include"); include != params.end()) {
    auto names = SplitNames(include->second, 10);
    if (!names) return names.Error();
    for (const auto& name : *names) {
      if (!IsValidName(name)) return Fail(kInvalidKeyName, "invalid field name in include");
    }
    query.include = std::move(*names);
  }
  if (auto keys = params.find("keys"); keys != params.end()) {
    auto names = SplitNames(keys->second, 64);
    if (!names) return names.Error();
    for (auto& name : *names) {
      // "artistObj.name" selects within an included object; the whole field is kept.
      name = name.substr(0, name.find('.'));
      // Checked after the cut, so only the part before the first dot has to be a valid name.
      if (!IsValidName(name)) return Fail(kInvalidKeyName, "invalid field name in keys");
    }
    query.keys = std::move(*names);
  }
  if (auto count = params.find("count"); count != params.end()) {
    // Any other text, "0" and "TRUE" included, means no count and is not an error.
    query.count = count->second == "1" || count->second == "true";
  }
  return query;
}

}  // namespace server::backend
