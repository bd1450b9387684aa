#include "server/backend/increment_combiner.h"

namespace server::backend {

std::optional<StoredObject> IncrementCombiner::Increment(const std::string& className, const std::string& objectId,
                                                         const std::vector<FieldChange>& increments,
                                                         const std::string& requiredOwner) {
  Key key = {className, objectId, requiredOwner};
  for (const auto& change : increments) key.push_back(change.field);
  Job job{increments, std::nullopt, false};
  std::unique_lock<std::mutex> lock(mutex_);
  Slot& slot = slots_[key];
  slot.waiting.push_back(&job);
  while (!job.done) {
    if (slot.writing) {
      written_.wait(lock);
      continue;
    }
    // No write to this record's counters runs: this thread writes all that wait.
    slot.writing = true;
    std::vector<Job*> group;
    group.swap(slot.waiting);
    lock.unlock();
    Write(className, objectId, requiredOwner, group);
    lock.lock();
    for (Job* j : group) j->done = true;
    slot.writing = false;
    // Threads still referring to the slot have a job in it, so an empty one is unused.
    if (slot.waiting.empty()) slots_.erase(key);
    written_.notify_all();
  }
  return std::move(job.result);
}

namespace {

// The group's increments added up, when that stands for them one after the
// other: per field all of one sign, so that every count in between lies
// between the first and the last (a total in range means no step overflowed).
std::optional<std::vector<FieldChange>> Total(const std::vector<const std::vector<FieldChange>*>& group) {
  std::vector<FieldChange> total = *group.front();
  for (std::size_t f = 0; f < total.size(); ++f) {
    std::int64_t sum = 0;
    bool up = false, down = false;
    for (const auto* increments : group) {
      std::int64_t amount = (*increments)[f].value.get<std::int64_t>();
      up = up || amount > 0;
      down = down || amount < 0;
      if (__builtin_add_overflow(sum, amount, &sum)) return std::nullopt;
    }
    if (up && down) return std::nullopt;
    total[f].value = sum;
  }
  return total;
}

}  // namespace

void IncrementCombiner::Write(const std::string& className, const std::string& objectId,
                              const std::string& requiredOwner, const std::vector<Job*>& group) {
  std::vector<const std::vector<FieldChange>*> all;
  for (const Job* job : group) all.push_back(&job->increments);
  auto sum = group.size() > 1 ? Total(all) : std::nullopt;
  if (sum) {
    if (auto written = storage_.IncrementInPlace(className, objectId, *sum, requiredOwner)) {
      // The counters after each job are the totals less what the later jobs added.
      for (std::size_t j = group.size(); j-- > 0;) {
        group[j]->result = *written;
        for (std::size_t f = 0; f < sum->size(); ++f) {
          auto& value = written->data[(*sum)[f].field];
          value = value.get<std::int64_t>() - group[j]->increments[f].value.get<std::int64_t>();
        }
      }
      return;
    }
  }
  for (Job* job : group)
    job->result = storage_.IncrementInPlace(className, objectId, job->increments, requiredOwner);
}

}  // namespace server::backend
