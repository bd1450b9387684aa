/*
 * A change passes through two stages. DecodeChanges looks at the request body alone, refusing bad
 * names, malformed values and unknown operations, and yields one FieldChange per field.
 * ApplyChanges then works those into the object's stored fields, where clashes with what is
 * already there show up: another type, an overflow, a list operation on something that is not a
 * list. Both stages stop at the first failure. The apply stage relies on the checks of the first,
 * for example that an Increment carries a number and a list operation an array.
 */
#include "server/backend/field_changes.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "net/backend/iso_time.h"
#include "server/backend/names.h"

namespace server::backend {

using nlohmann::json;

namespace {

// Declared ahead with its default depth, so that callers start at 0 and only the recursion passes
// a depth.
Status CheckTypedValue(const json& value, int depth = 0);

// The caller has made sure that __type exists. One that is not a string is read as empty and ends
// in the unsupported case.
Status CheckSpecialObject(const json& value) {
  const std::string type = value["__type"].is_string() ? value["__type"].get<std::string>() : "";
  if (type == "Pointer") {
    auto cls = value.find("className");
    auto id = value.find("objectId");
    if (cls == value.end() || !cls->is_string() || !IsValidName(cls->get<std::string>()) || id == value.end() ||
        !id->is_string() || id->get<std::string>().empty() || id->get<std::string>().size() > 64) {
      return Fail(kInvalidPointer, "a Pointer needs a valid className and objectId");
    }
    // Nothing else may ride along: an unchecked member could hide a value nested
    // deep enough to exhaust the stack when it is copied.
    if (value.size() != 3) return Fail(kInvalidPointer, "a Pointer has only __type, className and objectId");
    return OkStatus();
  }
  if (type == "Date") {
    auto iso = value.find("iso");
    if (iso == value.end() || !iso->is_string() || !net::backend::ParseIsoTime(iso->get<std::string>())) {
      return Fail(kIncorrectType, "a Date needs an ISO time in \"iso\"");
    }
    // With __type and iso both known to be present, a size of 2 proves that there is no other
    // member.
    if (value.size() != 2) return Fail(kIncorrectType, "a Date has only __type and iso");
    return OkStatus();
  }
  return Fail(kIncorrectType, "unsupported __type");
}

// Nested values are checked too, so a stored list never holds a broken pointer.
Status CheckTypedValue(const json& value, int depth) {
  // Bounds the recursion: the outermost value is depth 0, so depth 32 still passes and depth 33 is
  // refused, however long the body is.
  if (depth > 32) return Fail(kInvalidJson, "value nested too deeply");
  if (value.is_object()) {
    // A typed object is checked as a whole and not descended into, since its permitted members are
    // all strings.
    if (value.contains("__type")) return CheckSpecialObject(value);
    // Operations are recognised only as the direct value of a body field. One inside a list or
    // object would otherwise be stored as plain data.
    if (value.contains("__op")) return Fail(kIncorrectType, "operations cannot be nested");
    for (const auto& [key, item] : value.items()) {
      if (auto s = CheckTypedValue(item, depth + 1); !s) return s;
    }
  } else if (value.is_array()) {
    for (const auto& item : value) {
      if (auto s = CheckTypedValue(item, depth + 1); !s) return s;
    }
  }
  return OkStatus();
}

// Turns an object holding __op into a change. The Set kind and null value are placeholders that
// the recognised operations overwrite, except that Delete keeps the null because it needs no
// operand.
Result<FieldChange> DecodeOperation(const std::string& field, const json& op) {
  const std::string name = op["__op"].is_string() ? op["__op"].get<std::string>() : "";
  FieldChange change{field, FieldChange::Kind::Set, nullptr};
  if (name == "Increment") {
    auto amount = op.find("amount");
    if (amount == op.end() || !amount->is_number()) return Fail(kIncorrectType, "Increment needs a numeric amount");
    // The parser marks non-negative integers as unsigned. Refusing those above INT64_MAX here lets
    // ApplyIncrement read the amount as a signed 64-bit integer without it wrapping to a negative
    // number.
    if (amount->is_number_unsigned() && amount->get<std::uint64_t>() > INT64_MAX) {
      return Fail(kIncorrectType, "Increment amount out of range");
    }
    change.kind = FieldChange::Kind::Increment;
    change.value = *amount;
  } else if (name == "AddUnique" || name == "Remove") {
    auto objects = op.find("objects");
    if (objects == op.end() || !objects->is_array()) return Fail(kIncorrectType, name + " needs a list in objects");
    // List items get the same checks as set values, so a broken pointer cannot enter a list this
    // way either.
    if (auto s = CheckTypedValue(*objects); !s) return s.Error();
    change.kind = name == "AddUnique" ? FieldChange::Kind::AddUnique : FieldChange::Kind::Remove;
    change.value = *objects;
  } else if (name == "Delete") {
    change.kind = FieldChange::Kind::Delete;
  } else {
    return Fail(kIncorrectType, "unknown operation");
  }
  return change;
}

// JSON numbers that do not fit a signed 64-bit integer are refused rather than
// silently turned into something else.
json Normalized(json value) {
  // Turns an unsigned number that fits into the signed form, so a parsed 5 is held as a signed 5.
  // Other values pass through as they are, and members of lists and objects are not visited.
  if (value.is_number_unsigned() && value.get<std::uint64_t>() <= INT64_MAX) {
    return json(static_cast<std::int64_t>(value.get<std::uint64_t>()));
  }
  return value;
}

Status ApplyIncrement(json& fields, const FieldChange& change) {
  auto it = fields.find(change.field);
  if (it == fields.end() || it->is_null()) {
    fields[change.field] = Normalized(change.value);
    return OkStatus();
  }
  json& current = *it;
  if (current.is_number_integer() && change.value.is_number_integer()) {
    std::int64_t sum;
    // The builtin reports overflow instead of wrapping, so 9223372036854775807 plus 1 is refused
    // and the stored count stays as it was.
    if (__builtin_add_overflow(current.get<std::int64_t>(), change.value.get<std::int64_t>(), &sum)) {
      return Fail(kIncorrectType, "increment of " + change.field + " overflows");
    }
    current = sum;
    return OkStatus();
  }
  if (current.is_number_float()) {
    double sum = current.get<double>() + change.value.get<double>();
    // Infinity has no JSON form and would be stored as null.
    if (!std::isfinite(sum)) return Fail(kIncorrectType, "increment of " + change.field + " overflows");
    current = sum;
    return OkStatus();
  }
  return Fail(kIncorrectType,
              "cannot increment " + change.field + " (" + TypeOf(current) + ") by " + TypeOf(change.value));
}

// A missing or null field becomes an empty list first, even for Remove. Items are handled one by
// one against the list as it then stands: AddUnique of [2, 3, 3] to [1, 2] gives [1, 2, 3], the
// second 3 finding the first.
Status ApplyListChange(json& fields, const FieldChange& change) {
  auto it = fields.find(change.field);
  if (it == fields.end() || it->is_null()) {
    fields[change.field] = json::array();
    it = fields.find(change.field);
  }
  if (!it->is_array()) return Fail(kIncorrectType, change.field + " is not a list");
  json& list = *it;
  for (const auto& item : change.value) {
    auto n = Normalized(item);
    if (change.kind == FieldChange::Kind::AddUnique) {
      if (std::find(list.begin(), list.end(), n) == list.end()) list.push_back(n);
    } else {
      // Removes every equal item, not just the first: Remove of [1] from [1, 2, 1] leaves [2].
      list.erase(std::remove(list.begin(), list.end(), n), list.end());
    }
  }
  return OkStatus();
}

}  // namespace

// ApplyEach compares these names to decide whether a value may replace another. The class is part
// of a pointer's name, so a pointer to one class cannot replace a pointer to another.
std::string TypeOf(const json& value) {
  switch (value.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "bool";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: return "int";
    case json::value_t::number_float: return "double";
    case json::value_t::string: return "string";
    case json::value_t::array: return "array";
    case json::value_t::object: {
      auto type = value.find("__type");
      if (type != value.end() && *type == "Date") return "date";
      if (type != value.end() && *type == "Pointer") return "pointer<" + value.value("className", "") + ">";
      return "object";
    }
    default: return "unknown";
  }
}

Result<std::vector<FieldChange>> DecodeChanges(json body) {
  if (!body.is_object()) return Fail(kInvalidJson, "the body must be a JSON object");
  std::vector<FieldChange> changes;
  for (auto& [field, value] : body.items()) {
    if (!IsValidName(field)) return Fail(kInvalidKeyName, "invalid field name");
    if (IsReservedField(field)) return Fail(kInvalidKeyName, "field " + field + " cannot be set");
    // Has to come before CheckTypedValue, which refuses any object with __op.
    if (value.is_object() && value.contains("__op")) {
      auto change = DecodeOperation(field, value);
      if (!change) return change.Error();
      changes.push_back(std::move(*change));
      continue;
    }
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > INT64_MAX) {
      return Fail(kIncorrectType, field + " does not fit a 64-bit integer");
    }
    if (auto s = CheckTypedValue(value); !s) return s.Error();
    changes.push_back({field, FieldChange::Kind::Set, Normalized(std::move(value))});
  }
  return changes;
}

namespace {

// Both forms of ApplyChanges: `Changes` is const for the copying one.
template <typename Changes>
Status ApplyEach(json& fields, Changes& changes) {
  for (auto& change : changes) {
    switch (change.kind) {
      case FieldChange::Kind::Set: {
        const json& value = change.value;
        auto it = fields.find(change.field);
        // JSON has one number type and many clients write 1.0 as 1: a whole
        // number is a double's value too. A fraction is never an integer.
        if (it != fields.end() && it->is_number_float() && value.is_number_integer()) {
          *it = value.get<double>();
          break;
        }
        // Null on either side skips the type check. Setting null therefore clears a field of any
        // type, and the next value set may have a different type.
        if (it != fields.end() && !it->is_null() && !value.is_null() && TypeOf(*it) != TypeOf(value)) {
          return Fail(kIncorrectType, change.field + " is " + TypeOf(*it) + ", not " + TypeOf(value));
        }
        // Only the form that owns its changes moves the value out, which leaves that change's
        // value moved-from. The type check above must read it first.
        if constexpr (std::is_const_v<Changes>) {
          fields[change.field] = change.value;
        } else {
          fields[change.field] = std::move(change.value);
        }
        break;
      }
      case FieldChange::Kind::Increment:
        if (auto s = ApplyIncrement(fields, change); !s) return s;
        break;
      case FieldChange::Kind::AddUnique:
      case FieldChange::Kind::Remove:
        if (auto s = ApplyListChange(fields, change); !s) return s;
        break;
      // Erasing a field that does not exist does nothing, so Delete can be repeated.
      case FieldChange::Kind::Delete: fields.erase(change.field); break;
    }
  }
  return OkStatus();
}

}  // namespace

Status ApplyChanges(json& fields, const std::vector<FieldChange>& changes) { return ApplyEach(fields, changes); }

// The named parameter is an lvalue, so Changes is deduced as a non-const vector and ApplyEach
// takes its moving branch. The overload above deduces a const vector and copies.
Status ApplyChanges(json& fields, std::vector<FieldChange>&& changes) { return ApplyEach(fields, changes); }

}  // namespace server::backend
