/*
 * Accepts loopback connections on its own I/O threads and passes WebSocket upgrades to the route
 * that the router finds for the request's target. Each accepted socket gets its own Upgrade
 * object, which gives its stream and request away to the handler. The router is held by reference
 * and must outlive the listener.
 */
#include "support/router_listener.h"

#include <boost/asio/strand.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/websocket/rfc6455.hpp>

namespace quibbo::testing {

namespace asio = boost::asio;
namespace beast = boost::beast;

namespace {

// Reads one request and hands an upgrade to its WebSocket route.
struct Upgrade : std::enable_shared_from_this<Upgrade> {
  Upgrade(asio::ip::tcp::socket s, const server::http::Router& r) : stream(std::move(s)), router(r) {}

  void Start() {
    stream.expires_after(std::chrono::seconds(10));
    // The captured pointer keeps this object, and with it the buffer and request being filled,
    // alive until the read completes.
    beast::http::async_read(stream, buffer, request,
                            [self = shared_from_this()](beast::error_code ec, std::size_t) {
                              if (ec) return;
                              const server::http::WebSocketHandler* handler = self->router.FindWebSocket(
                                  std::string(self->request.target()));
                              if (!handler || !beast::websocket::is_upgrade(self->request)) return;
                              // The 10 s limit is meant for reading the request only; left on, it
                              // could cut off the WebSocket session.
                              self->stream.expires_never();
                              (*handler)(std::move(self->stream), std::move(self->request));
                            });
  }

  beast::tcp_stream stream;
  const server::http::Router& router;
  beast::flat_buffer buffer;
  server::http::Request request;
};

}  // namespace

RouterListener::RouterListener(const server::http::Router& router, int threads)
    : router_(router), acceptor_(context_, {asio::ip::make_address("127.0.0.1"), 0}) {
  port_ = acceptor_.local_endpoint().port();
  // An accept has to be pending before the threads start, because run() returns at once when the
  // context has no work.
  AcceptNext();
  for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { context_.run(); });
}

RouterListener::~RouterListener() {
  asio::post(context_, [this] { acceptor_.close(); });
  context_.stop();
  for (auto& t : threads_) t.join();
}

void RouterListener::AcceptNext() {
  acceptor_.async_accept(asio::make_strand(context_), [this](beast::error_code ec, asio::ip::tcp::socket socket) {
    if (ec) return;
    std::make_shared<Upgrade>(std::move(socket), router_)->Start();
    AcceptNext();
  });
}

}  // namespace quibbo::testing
