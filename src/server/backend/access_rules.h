// Who may change what, in one table. The creator owns an object and may set
// any field (except those reserved to moderators after creation); other
// signed-in users may change the fields the table names only the way the
// game itself does (a counter up by one, the hot score by its configured
// step, a rate within what its counters allow); a moderator may in addition
// do what the table reserves to the moderator role. Stateless; thread-safe.
#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "server/backend/api_error.h"
#include "server/backend/object_model.h"

namespace server::backend {

struct Actor {
  std::string userId;  // empty when not signed in
  bool moderator = false;
};

// What the rules need to know besides the request.
struct RuleContext {
  // The steps a like adds to a doodle's hot score: the remote configuration's
  // "HotDelta" now and before its last change, so that devices still holding
  // the previous value are not refused. Asked only when a rule needs it.
  std::function<std::vector<std::int64_t>()> hotSteps;
};

// May `actor` apply `changes` to an existing object of `className` owned by
// `owner`? `after` is the object's fields with the changes applied; null when
// they are not known yet, which refuses any change whose range depends on them.
Status CheckUpdate(const Actor& actor, const std::string& className, const std::string& owner,
                   const std::vector<FieldChange>& changes, const nlohmann::json* after,
                   const RuleContext& context);
// What `reader` may see of the user `userId` (its fields as on the wire):
// the whole record for the user itself; for anyone else only the
// bookkeeping fields. The game's user names are credentials (its password
// is derived from the name), and a future client may store an email there.
nlohmann::json VisibleUser(const Actor& reader, const std::string& userId, nlohmann::json user);

// May `actor` delete it?
Status CheckDelete(const Actor& actor, const std::string& className, const std::string& owner);

}  // namespace server::backend
