// The network threads that room clients run on: one Asio context and its
// threads. Each client makes its own by default; a process with many clients
// (load drivers, bots) shares one. Thread-safe; destroy it after its clients
// (the destructor lets closing connections say goodbye, for at most 3 seconds).
#pragma once

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <thread>
#include <vector>

namespace net::rooms {

class ClientNetwork {
 public:
  explicit ClientNetwork(int threads = 1);
  ~ClientNetwork();
  ClientNetwork(const ClientNetwork&) = delete;
  ClientNetwork& operator=(const ClientNetwork&) = delete;

  boost::asio::io_context& Context() { return context_; }

 private:
  boost::asio::io_context context_;
  boost::asio::executor_work_guard<boost::asio::io_context::executor_type> work_;
  std::vector<std::thread> threads_;
};

}  // namespace net::rooms
