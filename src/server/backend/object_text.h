// Answers that read objects, written from the objects' stored JSON text: the
// fields a read does not change are copied as stored, never parsed into a
// tree and dumped again (a doodle's stroke words are most of a quiz page).
// Only an include's pointer is parsed, to find what it points at. The wire
// JSON is that of ObjectJson and ExpandIncludes (object_json.h); only the
// order of the members may differ. Thread-safe.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "server/backend/access_rules.h"
#include "server/backend/api_error.h"
#include "server/backend/object_model.h"
#include "server/backend/storage.h"

namespace server::backend {

// One top-level member of a JSON object's text: the key as written (no
// quotes, escapes left as they are) and the value's text.
struct MemberSpan {
  std::string_view key;
  std::string_view value;
};

// The members of the JSON object in `text`, in order; false when the text is
// not one well-formed JSON object (strings are not checked for valid escapes).
bool ScanMembers(std::string_view text, std::vector<MemberSpan>& members);

// Appends `objects` to `out` as wire JSON separated by commas, each with the
// pointers in its `include` fields replaced by the objects they point at (one
// level; a missing object leaves the pointer; a user shows `reader` only what
// VisibleUser allows) and only the stored fields in `keys` when that is not
// empty.
Status AppendObjectsText(Storage& storage, const Actor& reader, const std::vector<std::string>& include,
                         const std::vector<std::string>& keys, const std::vector<StoredText>& objects,
                         std::string& out);

}  // namespace server::backend
