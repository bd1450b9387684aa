/*
 * Runs one thread per I/O context, each held open by a work guard until Stop, and counts running
 * threads so that destruction can bound its wait.
 */
#include "server/rooms/room_threads.h"

namespace server::rooms {

RoomThreads::RoomThreads(int threads) {
  for (int i = 0; i < threads; ++i) {
    // A hint of 1: each context is run by exactly one thread.
    contexts_.push_back(std::make_unique<boost::asio::io_context>(1));
    guards_.push_back(boost::asio::make_work_guard(*contexts_.back()));
  }
  // Set before the first thread starts, since each one decrements it when its run() returns.
  running_ = threads;
  for (auto& context : contexts_) {
    threads_.emplace_back([this, io = context.get()] {
      io->run();
      std::lock_guard lock(mutex_);
      --running_;
      finished_.notify_all();
    });
  }
}

RoomThreads::~RoomThreads() {
  Stop();
  {
    std::unique_lock lock(mutex_);
    if (!finished_.wait_for(lock, kGrace, [this] { return running_ == 0; })) {
      // Makes run() return even with work outstanding, so the joins below can end.
      for (auto& context : contexts_) context->stop();
    }
  }
  for (auto& thread : threads_) thread.join();
}

std::vector<RoomThreads::Executor> RoomThreads::Executors() const {
  std::vector<Executor> out;
  for (const auto& context : contexts_) out.push_back(context->get_executor());
  return out;
}

// Three threads give 0, 1, 2, 0; needs at least one context.
std::size_t RoomThreads::Next() { return next_.fetch_add(1, std::memory_order_relaxed) % contexts_.size(); }

void RoomThreads::Stop() {
  std::lock_guard lock(mutex_);
  // Resetting again does nothing, so the destructor may follow an earlier Stop.
  for (auto& guard : guards_) guard.reset();
}

}  // namespace server::rooms
