#include "server/backend/access_rules.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace server::backend {
namespace {

using nlohmann::json;
using Kind = FieldChange::Kind;

enum class Who { Anyone, Moderator };

// How a field may be changed by someone other than its owner.
enum class Allowed {
  PlusOne,   // Increment by the integer 1: one play, like or report counted
  HotStep,   // Increment by a configured hot step: one like
  UnitRate,  // Set a number in [0, 1]
  RateOf,    // Set a number in [0, the counter named in `of`]: numerator / max(plays, 1)
  BestRate,  // Set 0.5 * (likeRate + 1 - reportRate) * min(plays / 100, 1), bounded by the counters
  Verdict,   // Set an integer inspection verdict 1..4
};

struct FieldRule {
  std::string_view className;
  std::string_view field;
  Who who;
  Allowed allowed;
  std::string_view of = {};  // RateOf: the numerator counter
};

// Every other player's device counts plays, likes and reports on the records
// it is shown and rewrites the rates derived from those counts; the verdict of
// an inspection is a moderator's. Anything not listed is the owner's alone.
constexpr std::array kFieldRules = {
    FieldRule{"Doodle", "plays", Who::Anyone, Allowed::PlusOne},
    FieldRule{"Doodle", "corrects", Who::Anyone, Allowed::PlusOne},
    FieldRule{"Doodle", "likes", Who::Anyone, Allowed::PlusOne},
    FieldRule{"Doodle", "hot", Who::Anyone, Allowed::HotStep},
    FieldRule{"Doodle", "reports", Who::Anyone, Allowed::PlusOne},
    FieldRule{"Doodle", "reportWrite", Who::Anyone, Allowed::PlusOne},
    FieldRule{"Doodle", "reportNever", Who::Anyone, Allowed::PlusOne},
    FieldRule{"Doodle", "reportDisgust", Who::Anyone, Allowed::PlusOne},
    // Every right guess comes with a play, so corrects never pass plays.
    FieldRule{"Doodle", "correctRate", Who::Anyone, Allowed::UnitRate},
    // Likes and reports are not clamped: a forced like or report may pass plays.
    FieldRule{"Doodle", "reportRate", Who::Anyone, Allowed::RateOf, "reports"},
    FieldRule{"Doodle", "likeRate", Who::Anyone, Allowed::RateOf, "likes"},
    FieldRule{"Doodle", "bestRate", Who::Anyone, Allowed::BestRate},
    FieldRule{"Doodle", "inspect", Who::Moderator, Allowed::Verdict},
    FieldRule{"Artist", "artPlays", Who::Anyone, Allowed::PlusOne},
    FieldRule{"Artist", "artCorrects", Who::Anyone, Allowed::PlusOne},
    FieldRule{"Artist", "artLiked", Who::Anyone, Allowed::PlusOne},
    FieldRule{"Artist", "reported", Who::Anyone, Allowed::PlusOne},
    FieldRule{"Artist", "reportedWrite", Who::Anyone, Allowed::PlusOne},
    FieldRule{"Artist", "reportedNever", Who::Anyone, Allowed::PlusOne},
    FieldRule{"Artist", "reportedDisgust", Who::Anyone, Allowed::PlusOne},
    // Artist rates are clamped to 1 by the game.
    FieldRule{"Artist", "artCorrectRate", Who::Anyone, Allowed::UnitRate},
    FieldRule{"Artist", "reportedRate", Who::Anyone, Allowed::UnitRate},
};

struct DeleteRule {
  std::string_view className;
  Who who;
};

// Besides its owner, who may delete an object of the class.
constexpr std::array kDeleteRules = {
    DeleteRule{"Doodle", Who::Moderator},
};

const FieldRule* FindRule(std::string_view className, std::string_view field) {
  for (const auto& rule : kFieldRules) {
    if (rule.className == className && rule.field == field) return &rule;
  }
  return nullptr;
}

// A counter as stored after the update; 0 when missing or not a number.
double Counter(const json& after, std::string_view field) {
  auto it = after.find(std::string(field));
  return it != after.end() && it->is_number() ? std::max(it->get<double>(), 0.0) : 0.0;
}

// The game derives rates in single precision; allow its rounding at the bounds.
bool Within(double v, double lo, double hi) {
  double slack = 1e-6 * std::max({1.0, std::fabs(lo), std::fabs(hi)});
  return std::isfinite(v) && v >= lo - slack && v <= hi + slack;
}

bool SetAllowed(const FieldRule& rule, const json& value, const json* after) {
  if (!value.is_number()) return false;
  double v = value.get<double>();
  switch (rule.allowed) {
    case Allowed::UnitRate: return Within(v, 0, 1);
    case Allowed::RateOf: return after != nullptr && Within(v, 0, Counter(*after, rule.of));
    case Allowed::BestRate: {
      // likeRate is at most likes, reportRate at most reports, the play factor at most 1.
      if (after == nullptr) return false;
      double likes = Counter(*after, "likes"), reports = Counter(*after, "reports");
      return Within(v, std::min(0.0, 0.5 * (1 - reports)), 0.5 * (likes + 1));
    }
    case Allowed::Verdict: return value.is_number_integer() && v >= 1 && v <= 4;
    default: return false;
  }
}

bool IncrementAllowed(const FieldRule& rule, const json& amount, const RuleContext& context) {
  if (!amount.is_number_integer()) return false;
  auto n = amount.get<std::int64_t>();
  if (rule.allowed == Allowed::PlusOne) return n == 1;
  if (rule.allowed == Allowed::HotStep) {
    auto steps = context.hotSteps ? context.hotSteps() : std::vector<std::int64_t>{};
    return std::find(steps.begin(), steps.end(), n) != steps.end();
  }
  return false;
}

bool Grants(const FieldRule* rule, const Actor& actor, const FieldChange& change, const json* after,
            const RuleContext& context) {
  if (rule == nullptr || (rule->who == Who::Moderator && !actor.moderator)) return false;
  switch (change.kind) {
    case Kind::Increment: return IncrementAllowed(*rule, change.value, context);
    case Kind::Set: return SetAllowed(*rule, change.value, after);
    default: return false;
  }
}

}  // namespace

Status CheckUpdate(const Actor& actor, const std::string& className, const std::string& owner,
                   const std::vector<FieldChange>& changes, const json* after, const RuleContext& context) {
  if (actor.userId.empty()) return Fail(kSessionMissing, "sign in first");
  bool isOwner = actor.userId == owner;
  for (const auto& change : changes) {
    const FieldRule* rule = FindRule(className, change.field);
    // Moderator-only fields stay so for their owner too once the object exists.
    bool reserved = rule != nullptr && rule->who == Who::Moderator;
    if (isOwner && !reserved) continue;
    if (!Grants(rule, actor, change, after, context)) {
      return Fail(kOperationForbidden, "not allowed to change " + change.field + " of this " + className);
    }
  }
  return OkStatus();
}

json VisibleUser(const Actor& reader, const std::string& userId, json user) {
  if (!reader.userId.empty() && reader.userId == userId) return user;
  json out = json::object();
  for (const char* key : {"__type", "className", "objectId", "createdAt", "updatedAt"}) {
    auto it = user.find(key);
    if (it != user.end()) out[key] = std::move(*it);
  }
  return out;
}

Status CheckDelete(const Actor& actor, const std::string& className, const std::string& owner) {
  if (actor.userId.empty()) return Fail(kSessionMissing, "sign in first");
  if (actor.userId == owner) return OkStatus();
  for (const auto& rule : kDeleteRules) {
    if (rule.className == className && (rule.who == Who::Anyone || actor.moderator)) return OkStatus();
  }
  return Fail(kOperationForbidden, "not allowed to delete this " + className);
}

}  // namespace server::backend
