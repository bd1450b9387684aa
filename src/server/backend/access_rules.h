// Who may change what, in one table. The creator owns an object and may set
// any field (except those reserved to moderators after creation); other
// signed-in users may only apply the operations the table grants on the
// fields it names; a moderator may in addition do what the table reserves to
// the moderator role. Stateless; thread-safe.
#pragma once

#include <string>
#include <vector>

#include "server/backend/api_error.h"
#include "server/backend/object_model.h"

namespace server::backend {

struct Actor {
  std::string userId;  // empty when not signed in
  bool moderator = false;
};

// May `actor` apply `changes` to an existing object of `className` owned by `owner`?
Status CheckUpdate(const Actor& actor, const std::string& className, const std::string& owner,
                   const std::vector<FieldChange>& changes);
// May `actor` delete it?
Status CheckDelete(const Actor& actor, const std::string& className, const std::string& owner);

}  // namespace server::backend
