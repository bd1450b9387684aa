// A small pool of threads with a bounded queue for the backend's work that
// would otherwise hold the I/O threads that serve the rooms, queries and
// configuration: password hashing, and waiting for the increments' writes. Submit from any thread; Shutdown (or the
// destructor) from the owner's thread, once the I/O threads no longer submit.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace server::backend {

class WorkPool {
 public:
  WorkPool(int threads, std::size_t maxQueued);
  ~WorkPool();
  WorkPool(const WorkPool&) = delete;
  WorkPool& operator=(const WorkPool&) = delete;

  // Queues `job`; false when the queue is full or the pool has shut down
  // (the caller answers "try later" rather than wait).
  bool Submit(std::function<void()> job);

  // Lets the jobs running finish, drops those still queued, joins the threads.
  void Shutdown();

 private:
  void Run();

  std::size_t maxQueued_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> queue_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace server::backend
