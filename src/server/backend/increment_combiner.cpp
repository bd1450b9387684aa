#include "server/backend/increment_combiner.h"

namespace server::backend {

void IncrementCombiner::Increment(const std::string& className, const std::string& objectId,
                                  std::vector<FieldChange> increments, const std::string& requiredOwner,
                                  Done done) {
  Key key = {className, objectId, requiredOwner};
  for (const auto& change : increments) key.push_back(change.field);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    Slot& slot = slots_[key];
    slot.waiting.push_back(std::make_unique<Job>(Job{std::move(increments), std::move(done), std::nullopt}));
    if (slot.writing) return;  // it goes with the record's next group
    slot.writing = true;
  }
  // A full or stopped pool: this thread writes, as if it were a writer.
  if (!writers_->Submit([this, key] { WriteNext(key); })) WriteNext(key);
}

void IncrementCombiner::WriteNext(const Key& key) {
  for (;;) {
    std::vector<std::unique_ptr<Job>> group;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      group.swap(slots_[key].waiting);
    }
    Write(key, group);
    // Outside the lock: an answer may queue another increment of this record.
    for (auto& job : group) job->done(std::move(job->result));
    {
      std::lock_guard<std::mutex> lock(mutex_);
      auto slot = slots_.find(key);
      if (slot->second.waiting.empty()) {
        slots_.erase(slot);
        return;
      }
    }
    if (writers_->Submit([this, key] { WriteNext(key); })) return;
  }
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

void IncrementCombiner::Write(const Key& key, const std::vector<std::unique_ptr<Job>>& group) {
  const std::string &className = key[0], &objectId = key[1], &requiredOwner = key[2];
  std::vector<const std::vector<FieldChange>*> all;
  for (const auto& job : group) all.push_back(&job->increments);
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
  for (const auto& job : group)
    job->result = storage_.IncrementInPlace(className, objectId, job->increments, requiredOwner);
}

}  // namespace server::backend
