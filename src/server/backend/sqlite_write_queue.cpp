/*
 * Callers hand in a write and block until a leader has dealt with it. The first thread to find no
 * leader takes the whole queue, writes it with the mutex released, then marks those jobs done and
 * wakes the waiters. The mutex guards the queue and both flags, while only the current leader
 * touches the writer connection.
 */
#include "server/backend/sqlite_write_queue.h"

#include <exception>

#include "server/backend/storage_failure.h"

namespace server::backend {

// Lives on the stack of the thread in Run and refers to that caller's body, so Run must not return
// before `done` is set.
struct SqliteWriteQueue::Job {
  const char* operation;
  const Body& body;
  Status result = OkStatus();
  bool done = false;
};

Status SqliteWriteQueue::Run(const char* operation, const Body& body) {
  Job job{operation, body};
  std::unique_lock<std::mutex> lock(mutex_);
  waiting_.push_back(&job);
  while (!job.done) {
    if (leading_) {
      finished_.wait(lock);
      continue;
    }
    // No group is being written: this thread writes everything that waits.
    leading_ = true;
    // The swap leaves an empty queue for writes that arrive meanwhile. This thread's own job is in
    // the group, so it leads once at most.
    std::deque<Job*> group;
    group.swap(waiting_);
    lock.unlock();
    WriteGroup(group);
    lock.lock();
    for (Job* j : group) j->done = true;
    leading_ = false;
    finished_.notify_all();
  }
  return job.result;
}

Status SqliteWriteQueue::RunInSavepoint(Job& job) {
  if (auto e = writer_.ExecCached("SAVEPOINT one_write"); !e.empty()) return StorageFailure(job.operation, e);
  Status result = OkStatus();
  try {
    result = job.body(writer_);
  } catch (const std::exception& e) {
    result = StorageFailure(job.operation, e.what());
  }
  // The body's failure may have ended the transaction and its savepoint with it, leaving nothing
  // to roll back or release.
  if (!writer_.InTransaction()) return result;
  if (!result.Ok()) {
    // ROLLBACK TO undoes the write but keeps the savepoint open, hence the RELEASE after it on
    // both paths.
    if (auto e = writer_.ExecCached("ROLLBACK TO one_write"); !e.empty()) return StorageFailure(job.operation, e);
  }
  if (auto e = writer_.ExecCached("RELEASE one_write"); !e.empty()) return StorageFailure(job.operation, e);
  return result;
}

void SqliteWriteQueue::WriteGroup(std::deque<Job*>& group) {
  std::size_t begin = 0;  // the first job of the transaction being written
  while (begin < group.size()) {
    if (auto e = writer_.ExecCached("BEGIN IMMEDIATE"); !e.empty()) {
      for (std::size_t i = begin; i < group.size(); ++i) group[i]->result = StorageFailure(group[i]->operation, e);
      return;
    }
    std::size_t i = begin;
    for (; i < group.size(); ++i) {
      group[i]->result = RunInSavepoint(*group[i]);
      // Some failures (a full disk, an I/O error) end the whole transaction:
      // the writes before it are gone too, and the rest start a new one.
      if (!writer_.InTransaction()) break;
    }
    // With five jobs and the transaction lost at index 2, jobs 0 to 2 fail, those with an error of
    // their own keeping it, and the next transaction begins at index 3.
    if (i < group.size()) {
      for (std::size_t j = begin; j <= i; ++j) {
        if (group[j]->result.Ok())
          group[j]->result = StorageFailure(group[j]->operation, "transaction rolled back");
      }
      begin = i + 1;
      continue;
    }
    if (auto e = writer_.ExecCached("COMMIT"); !e.empty()) {
      writer_.Exec("ROLLBACK");
      for (std::size_t j = begin; j < group.size(); ++j) {
        if (group[j]->result.Ok()) group[j]->result = StorageFailure(group[j]->operation, e);
      }
    }
    return;
  }
}

}  // namespace server::backend
