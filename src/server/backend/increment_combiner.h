// Combines the integer increments that wait for the same record into one
// storage write: while one write to a record's counters runs, the increments
// that arrive for it queue here, and the next write adds up all of them.
// Every caller still gets the counters as they stood right after its own
// increment, in the order the increments were queued. A combined write that
// the storage refuses (an overflow, a field of another type, a missing record)
// is retried one increment at a time, so each caller sees its own outcome.
// Thread-safe: callers block until their increment is written.
#pragma once

#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "server/backend/object_model.h"
#include "server/backend/storage.h"

namespace server::backend {

class IncrementCombiner {
 public:
  explicit IncrementCombiner(Storage& storage) : storage_(storage) {}

  // Storage::IncrementInPlace, combined with the increments of other callers
  // to the same fields of the same record.
  std::optional<StoredObject> Increment(const std::string& className, const std::string& objectId,
                                        const std::vector<FieldChange>& increments,
                                        const std::string& requiredOwner);

 private:
  struct Job {
    const std::vector<FieldChange>& increments;
    std::optional<StoredObject> result;
    bool done = false;
  };
  // Class, id, required owner and the fields in the order given.
  using Key = std::vector<std::string>;
  struct Slot {
    bool writing = false;
    std::vector<Job*> waiting;
  };

  void Write(const std::string& className, const std::string& objectId, const std::string& requiredOwner,
             const std::vector<Job*>& group);

  Storage& storage_;
  std::mutex mutex_;
  std::condition_variable written_;
  std::map<Key, Slot> slots_;
};

}  // namespace server::backend
