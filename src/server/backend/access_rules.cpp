#include "server/backend/access_rules.h"

#include <array>
#include <string_view>

namespace server::backend {
namespace {

using Kind = FieldChange::Kind;

enum class Who { Anyone, Moderator };

// Op bits: which kinds of change a rule allows.
constexpr unsigned Bit(Kind k) { return 1u << static_cast<unsigned>(k); }
constexpr unsigned kCount = Bit(Kind::Increment);
constexpr unsigned kList = Bit(Kind::AddUnique);
constexpr unsigned kSet = Bit(Kind::Set);

struct FieldRule {
  std::string_view className;
  std::string_view field;
  Who who;
  unsigned ops;
};

// Every other player's device counts plays, likes and reports on the records
// it is shown and rewrites the rates derived from those counts; the verdict of
// an inspection is a moderator's. Anything not listed is the owner's alone.
constexpr std::array kFieldRules = {
    FieldRule{"Doodle", "plays", Who::Anyone, kCount | kList},
    FieldRule{"Doodle", "corrects", Who::Anyone, kCount | kList},
    FieldRule{"Doodle", "likes", Who::Anyone, kCount | kList},
    FieldRule{"Doodle", "hot", Who::Anyone, kCount | kList},
    FieldRule{"Doodle", "reports", Who::Anyone, kCount | kList},
    FieldRule{"Doodle", "reportWrite", Who::Anyone, kCount | kList},
    FieldRule{"Doodle", "reportNever", Who::Anyone, kCount | kList},
    FieldRule{"Doodle", "reportDisgust", Who::Anyone, kCount | kList},
    FieldRule{"Doodle", "correctRate", Who::Anyone, kSet},
    FieldRule{"Doodle", "reportRate", Who::Anyone, kSet},
    FieldRule{"Doodle", "likeRate", Who::Anyone, kSet},
    FieldRule{"Doodle", "bestRate", Who::Anyone, kSet},
    FieldRule{"Doodle", "inspect", Who::Moderator, kSet},
    FieldRule{"Artist", "artPlays", Who::Anyone, kCount | kList},
    FieldRule{"Artist", "artCorrects", Who::Anyone, kCount | kList},
    FieldRule{"Artist", "artLiked", Who::Anyone, kCount | kList},
    FieldRule{"Artist", "reported", Who::Anyone, kCount | kList},
    FieldRule{"Artist", "reportedWrite", Who::Anyone, kCount | kList},
    FieldRule{"Artist", "reportedNever", Who::Anyone, kCount | kList},
    FieldRule{"Artist", "reportedDisgust", Who::Anyone, kCount | kList},
    FieldRule{"Artist", "artCorrectRate", Who::Anyone, kSet},
    FieldRule{"Artist", "reportedRate", Who::Anyone, kSet},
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

bool Grants(const FieldRule* rule, const Actor& actor, const FieldChange& change) {
  if (rule == nullptr || (rule->ops & Bit(change.kind)) == 0) return false;
  // Every field others may set is a number (a rate or a verdict); a text there
  // would make every later numeric write fail, the owner's included.
  if (change.kind == Kind::Set && !change.value.is_number()) return false;
  return rule->who == Who::Anyone || actor.moderator;
}

}  // namespace

Status CheckUpdate(const Actor& actor, const std::string& className, const std::string& owner,
                   const std::vector<FieldChange>& changes) {
  if (actor.userId.empty()) return Fail(kSessionMissing, "sign in first");
  bool isOwner = actor.userId == owner;
  for (const auto& change : changes) {
    const FieldRule* rule = FindRule(className, change.field);
    // Moderator-only fields stay so for their owner too once the object exists.
    bool reserved = rule != nullptr && rule->who == Who::Moderator;
    if (isOwner && !reserved) continue;
    if (!Grants(rule, actor, change)) {
      return Fail(kOperationForbidden, "not allowed to change " + change.field + " of this " + className);
    }
  }
  return OkStatus();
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
