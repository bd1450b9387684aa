/*
 * Runs the accept loop that turns TCP connections into HttpSession objects. Open has to succeed
 * before Start; Stop closes the acceptor on its own strand and passes the stop on to the live
 * sessions. The session map and the stop flag are shared between threads under the mutex. The map
 * holds weak pointers, so a session lives by its own pending handlers and leaves the map through
 * its close callback.
 */
#include "server/http/listener.h"

#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>
#include <vector>

#include "server/log.h"
#include "server/metrics.h"

namespace server::http {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

Listener::Listener(asio::io_context& io, const Router& router, SessionLimits limits)
    : io_(io), acceptor_(asio::make_strand(io)), router_(router), limits_(limits) {}

base::Status Listener::Open(const tcp::endpoint& endpoint) {
  boost::system::error_code ec;
  // Captures ec by reference, so the message is that of the step that just failed, as in "bind: "
  // plus the system's text.
  auto failed = [&ec](const char* step) { return base::Fail(base::kIoError, step + (": " + ec.message())); };
  if (acceptor_.open(endpoint.protocol(), ec)) return failed("open");
  if (acceptor_.set_option(asio::socket_base::reuse_address(true), ec)) return failed("reuse_address");
  if (acceptor_.bind(endpoint, ec)) return failed("bind");
  if (acceptor_.listen(asio::socket_base::max_listen_connections, ec)) return failed("listen");
  return base::OkStatus();
}

tcp::endpoint Listener::LocalEndpoint() const {
  boost::system::error_code ec;
  return acceptor_.local_endpoint(ec);
}

void Listener::Start() { Accept(); }

void Listener::Accept() {
  // The strand made here is for the new socket; the handler runs on the acceptor's strand, and
  // self keeps the listener alive while an accept is pending.
  acceptor_.async_accept(asio::make_strand(io_), [self = shared_from_this()](boost::system::error_code ec,
                                                                             tcp::socket socket) {
    // An accept may complete just before the close runs; the is_open check then drops that socket
    // and ends the loop.
    if (ec == asio::error::operation_aborted || !self->acceptor_.is_open()) return;
    if (ec) {
      // Out of descriptors and the like: keep serving the connections we have.
      LogWarning("accept failed: " + ec.message());
    } else {
      socket.set_option(tcp::no_delay(true), ec);
      auto session = std::make_shared<HttpSession>(std::move(socket), self->router_, self->limits_,
                                                   [weak = std::weak_ptr<Listener>(self)](HttpSession* s) {
                                                     if (auto listener = weak.lock()) listener->Forget(s);
                                                   });
      self->Track(session);
      session->Start();
    }
    self->Accept();
  });
}

void Listener::Track(const std::shared_ptr<HttpSession>& session) {
  static auto& open = Metrics().Gauge("quibbo_http_connections", "Open HTTP connections.");
  bool stopping;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    sessions_[session.get()] = session;
    // Read under the lock that covers the insert: a session added before Stop's sweep is stopped
    // by the sweep, a later one sees the flag here.
    stopping = stopped_;
  }
  open.With({}).Add(1);
  if (stopping) session->Stop();
}

void Listener::Forget(HttpSession* session) {
  static auto& open = Metrics().Gauge("quibbo_http_connections", "Open HTTP connections.");
  std::lock_guard<std::mutex> lock(mutex_);
  if (sessions_.erase(session) > 0) open.With({}).Add(-1);
}

void Listener::Stop() {
  // Posted because the accept loop uses the acceptor on this strand.
  asio::post(acceptor_.get_executor(), [self = shared_from_this()] {
    boost::system::error_code ec;
    self->acceptor_.close(ec);
  });
  std::vector<std::shared_ptr<HttpSession>> live;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopped_ = true;
    for (auto& [raw, weak] : sessions_) {
      if (auto s = weak.lock()) live.push_back(std::move(s));
    }
  }
  // Called after the lock is released, since a session may close at once and call Forget, which
  // takes the same mutex.
  for (auto& s : live) s->Stop();
}

}  // namespace server::http
