// The room service's own I/O threads when the server runs several: one I/O
// context per thread, so that a session, its socket and its timer live on one
// thread with no strand, and the threads share no handler queue (one queue for
// all of them made every thread wake for every handler). Sessions are spread
// over the threads in turn when they connect, and each later moves to the
// thread of the room it joins (Session::MovedHome): a broadcast to a session on
// another thread is a post that wakes that thread.
// Construct and destroy on one thread; the rest from any thread.
#pragma once

#include <atomic>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace server::rooms {

class RoomThreads {
 public:
  using Executor = boost::asio::io_context::executor_type;

  explicit RoomThreads(int threads);
  // Lets the threads finish once their work is done, waits up to `grace` for
  // that, then stops what is left and joins.
  ~RoomThreads();

  // Every thread's executor, in order.
  std::vector<Executor> Executors() const;
  // The thread a new session goes to, by its place in Executors().
  std::size_t Next();
  Executor At(std::size_t thread) const { return contexts_[thread]->get_executor(); }
  // From now on a thread ends once it has no more work (no session, no timer).
  void Stop();

 private:
  static constexpr auto kGrace = std::chrono::seconds(10);

  std::vector<std::unique_ptr<boost::asio::io_context>> contexts_;
  std::vector<boost::asio::executor_work_guard<Executor>> guards_;
  std::vector<std::thread> threads_;
  std::atomic<std::size_t> next_{0};
  std::mutex mutex_;
  std::condition_variable finished_;
  int running_ = 0;
};

}  // namespace server::rooms
