// Combines the integer increments that wait for the same record into one
// storage write: while one write to a record's counters runs, the increments
// that arrive for it queue here, and the next write adds up all of them.
// Every caller still gets the counters as they stood right after its own
// increment, in the order the increments were queued. A combined write that
// the storage refuses (an overflow, a field of another type, a missing record)
// is retried one increment at a time, so each caller sees its own outcome.
//
// The writes run on a pool of their own, never on the caller's thread: an I/O
// thread that queues an increment goes on serving requests, whose increments
// join the same group, instead of waiting for the write (with four threads on
// one core a group held at most four). A record's groups are written one at a
// time; after each one the record goes to the back of the pool's queue, so that
// one busy record does not hold a writer while others wait.
// Thread-safe; `done` runs on a writer thread (or, once the pool has shut down,
// on the caller's).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "server/backend/object_model.h"
#include "server/backend/storage.h"
#include "server/backend/work_pool.h"

namespace server::backend {

class IncrementCombiner {
 public:
  // Called once with the counters right after this increment, or nothing when
  // the storage did not increment in place (the caller takes the checked path).
  using Done = std::function<void(std::optional<StoredObject>)>;

  // `writers` runs the writes.
  IncrementCombiner(Storage& storage, std::shared_ptr<WorkPool> writers)
      : storage_(storage), writers_(std::move(writers)) {}

  // Storage::IncrementInPlace, combined with the increments of other callers
  // to the same fields of the same record; returns before the write.
  void Increment(const std::string& className, const std::string& objectId, std::vector<FieldChange> increments,
                 const std::string& requiredOwner, Done done);

 private:
  struct Job {
    std::vector<FieldChange> increments;
    Done done;
    std::optional<StoredObject> result;
  };
  // Class, id, required owner and the fields in the order given.
  using Key = std::vector<std::string>;
  struct Slot {
    bool writing = false;  // a writer has this record queued or is writing it
    std::vector<std::unique_ptr<Job>> waiting;
  };

  // On a writer: one group of the record, then back in the queue if more wait.
  void WriteNext(const Key& key);
  void Write(const Key& key, const std::vector<std::unique_ptr<Job>>& group);

  Storage& storage_;
  std::shared_ptr<WorkPool> writers_;
  std::mutex mutex_;
  std::map<Key, Slot> slots_;
};

}  // namespace server::backend
