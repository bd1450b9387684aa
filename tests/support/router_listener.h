// A small in-process loopback listener for service tests: accepts on a free
// 127.0.0.1 port and hands each WebSocket upgrade to a Router's route, so a
// service can be driven over real sockets inside one test (the sanitizers see
// both sides). Integration tests use the real quibbo-server process instead.
// Construct, use Port(), destroy; the I/O threads stop in the destructor.
#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "server/http/router.h"

namespace quibbo::testing {

class RouterListener {
 public:
  RouterListener(const server::http::Router& router, int threads = 2);
  ~RouterListener();
  RouterListener(const RouterListener&) = delete;
  RouterListener& operator=(const RouterListener&) = delete;

  std::uint16_t Port() const { return port_; }
  // Runs `fn` on the I/O context before it is stopped (e.g. a service shutdown).
  boost::asio::io_context& Context() { return context_; }

 private:
  void AcceptNext();

  const server::http::Router& router_;
  boost::asio::io_context context_;
  boost::asio::ip::tcp::acceptor acceptor_;
  std::uint16_t port_ = 0;
  std::vector<std::thread> threads_;
};

}  // namespace quibbo::testing
