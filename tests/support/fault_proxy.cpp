/*
 * Accepts loopback connections one at a time on a worker thread, reads one request from each, and
 * either answers it from a stored rule or passes it to the upstream port and relays the reply. The
 * test's thread sets the rule under a mutex that the worker takes to check it. Shutdown sets a
 * flag and then connects to the proxy itself, because the worker may be blocked in accept.
 */
#include "support/fault_proxy.h"

#include <sys/socket.h>
#include <sys/time.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

namespace quibbo::testing {

namespace asio = boost::asio;
namespace http = boost::beast::http;
using tcp = asio::ip::tcp;

namespace {

void BoundWaits(tcp::socket& socket) {
  timeval limit{5, 0};
  ::setsockopt(socket.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  ::setsockopt(socket.native_handle(), SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
}

}  // namespace

struct FaultProxy::Impl {
  asio::io_context io;
  // Port 0 lets the system choose a free port. The acceptor uses io, so io must stay declared
  // before it.
  tcp::acceptor acceptor{io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)};
};

FaultProxy::FaultProxy(unsigned short upstreamPort) : impl_(std::make_unique<Impl>()), upstreamPort_(upstreamPort) {
  port_ = impl_->acceptor.local_endpoint().port();
  // Started last, once the port is known and the acceptor is listening.
  thread_ = std::thread([this] { Run(); });
}

FaultProxy::~FaultProxy() {
  // Must be set before the wake-up connection; otherwise Run could take that connection, return to
  // accept and leave join waiting.
  stopping_ = true;
  // Wakes the blocking accept.
  boost::system::error_code ec;
  asio::io_context io;
  tcp::socket wake(io);
  wake.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port_), ec);
  thread_.join();
}

// Replaces the previous rule, including any failures it had left; counts do not add up.
void FaultProxy::FailNext(const std::string& prefix, int times, int status, std::string body) {
  std::lock_guard<std::mutex> lock(mutex_);
  prefix_ = prefix;
  remaining_ = times;
  status_ = status;
  body_ = std::move(body);
}

void FaultProxy::Run() {
  while (!stopping_) {
    tcp::socket client(impl_->io);
    boost::system::error_code ec;
    impl_->acceptor.accept(client, ec);
    if (stopping_) break;
    if (ec) continue;
    BoundWaits(client);
    boost::beast::flat_buffer buffer;
    http::request<http::string_body> req;
    http::read(client, buffer, req, ec);
    if (ec) continue;

    http::response<http::string_body> res;
    bool canned = false;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Only a matching request uses up a failure, so other traffic in between leaves the count
      // alone.
      if (remaining_ > 0 && std::string(req.target()).rfind(prefix_, 0) == 0) {
        --remaining_;
        canned = true;
        res = http::response<http::string_body>(static_cast<http::status>(status_), 11);
        res.set(http::field::content_type, "application/json");
        res.body() = body_;
      }
    }
    if (canned) {
      ++faults_;
    } else {
      tcp::socket server(impl_->io);
      server.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), upstreamPort_), ec);
      if (ec) continue;  // the client sees a dropped connection, as it would without the proxy
      BoundWaits(server);
      http::write(server, req, ec);
      boost::beast::flat_buffer serverBuffer;
      if (!ec) http::read(server, serverBuffer, res, ec);
      if (ec) continue;
    }
    // Each connection carries one request, so the client is told not to reuse it. prepare_payload
    // then sets the length to fit the body being sent.
    res.keep_alive(false);
    res.prepare_payload();
    http::write(client, res, ec);
  }
}

}  // namespace quibbo::testing
