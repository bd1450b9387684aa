#include "net/rooms/client_network.h"

#include <condition_variable>
#include <mutex>

namespace net::rooms {

ClientNetwork::ClientNetwork(int threads) : work_(boost::asio::make_work_guard(context_)) {
  for (int i = 0; i < std::max(1, threads); ++i) {
    threads_.emplace_back([this] { context_.run(); });
  }
}

// Closing connections finish their goodbye (each is bounded by its own
// time-out); a watchdog cuts off whatever is still running after that.
ClientNetwork::~ClientNetwork() {
  work_.reset();
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;
  std::thread watchdog([&] {
    std::unique_lock lock(mutex);
    if (!finished.wait_for(lock, std::chrono::seconds(3), [&] { return done; })) context_.stop();
  });
  for (auto& t : threads_) t.join();
  {
    std::lock_guard lock(mutex);
    done = true;
  }
  finished.notify_one();
  watchdog.join();
}

}  // namespace net::rooms
