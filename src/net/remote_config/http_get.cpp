/*
 * Performs a single HTTP GET as a chain of asynchronous steps: resolve, connect, write, read. Each
 * completion handler starts the next step or, on an error, ends the chain in Finish, which hands
 * the result to the callback. Each handler also holds a shared pointer to the session, so the
 * session lives until its last step has ended and nobody else needs to own it.
 */
#include "net/remote_config/http_get.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <memory>

namespace net::remote_config {
namespace {

namespace beast = boost::beast;
namespace http = beast::http;
using tcp = boost::asio::ip::tcp;

// A configuration is a few dozen kilobytes; anything far larger is not one.
constexpr std::uint64_t kBodyLimit = 4 * 1024 * 1024;

class GetSession : public std::enable_shared_from_this<GetSession> {
 public:
  GetSession(boost::asio::io_context& io, std::chrono::milliseconds timeout,
             std::function<void(HttpGetResult)> done)
      : resolver_(io), stream_(io), timeout_(timeout), done_(std::move(done)) {
    // A longer body makes the read fail, so the caller gets a "read: ..." error with status 0 and
    // no body.
    parser_.body_limit(kBodyLimit);
  }

  // Needs the session to be owned by a shared_ptr already, as shared_from_this() requires. The
  // caller's headers are set last and replace a default of the same name. 11 stands for HTTP/1.1.
  void Start(const ServerAddress& address, const HttpHeaders& headers) {
    request_ = {http::verb::get, address.ConfigTarget(), 11};
    request_.set(http::field::host, address.host);
    request_.set(http::field::user_agent, "quibbo-remote-config");
    for (const auto& [name, value] : headers) request_.set(name, value);
    resolver_.async_resolve(address.host, address.port,
                            [self = shared_from_this()](beast::error_code ec, tcp::resolver::results_type r) {
                              self->OnResolve(ec, std::move(r));
                            });
  }

 private:
  void OnResolve(beast::error_code ec, tcp::resolver::results_type results) {
    if (ec) return Finish("resolve: " + ec.message());
    // The deadline restarts for each of connect, write and read: with 10000 ms, each step gets its
    // own ten seconds.
    stream_.expires_after(timeout_);
    stream_.async_connect(results, [self = shared_from_this()](beast::error_code e, const tcp::endpoint&) {
      if (e) return self->Finish("connect: " + e.message());
      self->Write();
    });
  }

  void Write() {
    stream_.expires_after(timeout_);
    http::async_write(stream_, request_, [self = shared_from_this()](beast::error_code e, std::size_t) {
      if (e) return self->Finish("write: " + e.message());
      self->Read();
    });
  }

  void Read() {
    stream_.expires_after(timeout_);
    http::async_read(stream_, buffer_, parser_, [self = shared_from_this()](beast::error_code e, std::size_t) {
      if (e) return self->Finish("read: " + e.message());
      auto& response = self->parser_.get();
      HttpGetResult result;
      result.status = static_cast<int>(response.result_int());
      result.body = std::move(response.body());
      self->Finish(std::move(result));
    });
  }

  void Finish(std::string error) {
    HttpGetResult result;
    result.error = std::move(error);
    Finish(std::move(result));
  }

  void Finish(HttpGetResult result) {
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
    // Emptying done_ first lets the callback run at most once and frees what it captured when the
    // call ends.
    if (auto done = std::exchange(done_, nullptr)) done(std::move(result));
  }

  tcp::resolver resolver_;
  beast::tcp_stream stream_;
  std::chrono::milliseconds timeout_;
  std::function<void(HttpGetResult)> done_;
  beast::flat_buffer buffer_;
  http::request<http::empty_body> request_;
  http::response_parser<http::string_body> parser_;
};

}  // namespace

void AsyncHttpGet(boost::asio::io_context& io, const ServerAddress& address, HttpHeaders headers,
                  std::chrono::milliseconds timeout, std::function<void(HttpGetResult)> done) {
  std::make_shared<GetSession>(io, timeout, std::move(done))->Start(address, headers);
}

}  // namespace net::remote_config
