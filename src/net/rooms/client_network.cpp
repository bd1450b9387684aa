#include "net/rooms/client_network.h"

namespace net::rooms {

ClientNetwork::ClientNetwork(int threads) : work_(boost::asio::make_work_guard(context_)) {
  for (int i = 0; i < std::max(1, threads); ++i) {
    threads_.emplace_back([this] { context_.run(); });
  }
}

ClientNetwork::~ClientNetwork() {
  work_.reset();
  context_.stop();
  for (auto& t : threads_) t.join();
}

}  // namespace net::rooms
