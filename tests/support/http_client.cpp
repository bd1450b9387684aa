/*
 * Turns Beast's asynchronous calls into blocking ones by running a private io_context until each
 * operation reports back. Send goes through SendOnce, which opens the kept connection when needed,
 * writes the request, reads the answer and drops the connection after an error or when the server
 * will not keep it. SendRaw leaves that connection alone and uses one of its own.
 */
#include "support/http_client.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <cctype>

namespace quibbo::testing {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace beast_http = boost::beast::http;
using tcp = asio::ip::tcp;

struct HttpClient::Connection {
  asio::io_context io;
  beast::tcp_stream stream{io};
  beast::flat_buffer buffer;
  bool open = false;
  bool closedByPeer = false;  // the last failure was the server having closed the connection
};

// The false turns exceptions off, so a test can check is_discarded() instead of catching a parse
// error.
nlohmann::json HttpReply::Json() const { return nlohmann::json::parse(body, nullptr, false); }

HttpClient::HttpClient(unsigned short port, std::chrono::milliseconds timeout)
    : port_(port), timeout_(timeout), connection_(std::make_unique<Connection>()) {}

// Defined here because unique_ptr can only delete Connection where the type is complete.
HttpClient::~HttpClient() = default;

void HttpClient::SetHeader(const std::string& name, const std::string& value) {
  if (value.empty()) {
    headers_.erase(name);
  } else {
    headers_[name] = value;
  }
}

namespace {

// Runs the io_context until the operation completes; the stream's expiry bounds it.
template <typename Start>
beast::error_code RunOne(asio::io_context& io, Start start) {
  // would_block serves as the "not finished yet" mark; the handler overwrites it with the real
  // outcome.
  beast::error_code result = asio::error::would_block;
  start([&](beast::error_code ec, auto&&...) { result = ec; });
  // An io_context that ran out of work stays stopped, and without the restart run_one would return
  // 0 at once on the next operation.
  io.restart();
  while (result == asio::error::would_block && io.run_one() > 0) {
  }
  return result;
}

}  // namespace

HttpReply HttpClient::Send(const std::string& method, const std::string& target, const std::string& body,
                           const std::map<std::string, std::string>& extraHeaders) {
  // Noted before the call, since SendOnce changes open. Only a failure on a reused connection that
  // the peer closed is retried, and only once; a time-out or a failed connect is returned as it
  // is.
  bool reused = connection_->open;
  HttpReply reply = SendOnce(method, target, body, extraHeaders);
  // The server closes connections that sat idle; a request written on one it
  // had already closed never reached it, so it is sent again on a new one.
  if (reply.status == 0 && reused && connection_->closedByPeer)
    reply = SendOnce(method, target, body, extraHeaders);
  return reply;
}

HttpReply HttpClient::SendOnce(const std::string& method, const std::string& target, const std::string& body,
                               const std::map<std::string, std::string>& extraHeaders) {
  HttpReply reply;
  auto& c = *connection_;
  if (!c.open) {
    c.stream.expires_after(timeout_);
    tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), port_);
    beast::error_code ec;
    if (receiveBuffer_ > 0) {
      // The socket is opened by hand so that the option is in place before the connect.
      c.stream.socket().open(tcp::v4(), ec);
      if (!ec) c.stream.socket().set_option(asio::socket_base::receive_buffer_size(receiveBuffer_), ec);
    }
    if (!ec) ec = RunOne(c.io, [&](auto handler) { c.stream.async_connect(endpoint, handler); });
    if (ec) {
      beast::error_code ignored;
      c.stream.socket().close(ignored);
      reply.error = "connect: " + ec.message();
      return reply;
    }
    c.open = true;
    // Bytes left over from an earlier connection must not be parsed as the start of this one's
    // first answer.
    c.buffer.clear();
  }

  beast_http::request<beast_http::string_body> req{beast_http::string_to_verb(method), target, 11};
  // A method Beast has no verb for is sent under its own text.
  if (req.method() == beast_http::verb::unknown) req.method_string(method);
  req.set(beast_http::field::host, "127.0.0.1:" + std::to_string(port_));
  for (const auto& [name, value] : headers_) req.set(name, value);
  // set() replaces a field of the same name, so extraHeaders win over headers_, and both win over
  // the Host above.
  for (const auto& [name, value] : extraHeaders) req.set(name, value);
  if (!body.empty() && req.find(beast_http::field::content_type) == req.end()) {
    req.set(beast_http::field::content_type, "application/json");
  }
  req.body() = body;
  // Derives the length header from the body, so it has to follow the body assignment.
  req.prepare_payload();

  // One expiry covers the write and the read together; the connect above had its own. A new
  // connection can therefore take up to twice timeout_ in all.
  c.stream.expires_after(timeout_);
  auto ec = RunOne(c.io, [&](auto handler) { beast_http::async_write(c.stream, req, handler); });
  beast_http::response_parser<beast_http::string_body> parser;
  // Raises Beast's default limit for responses to 64 MiB; a longer body ends the read with an
  // error, and the reply keeps status 0.
  parser.body_limit(64 * 1024 * 1024);
  if (!ec) ec = RunOne(c.io, [&](auto handler) { beast_http::async_read(c.stream, c.buffer, parser, handler); });
  if (ec) {
    reply.error = ec.message();
    c.closedByPeer = ec == beast_http::error::end_of_stream || ec == asio::error::eof ||
                     ec == asio::error::connection_reset || ec == asio::error::broken_pipe;
    beast::error_code ignored;
    c.stream.socket().close(ignored);
    c.open = false;
    return reply;
  }
  auto res = parser.release();
  reply.status = res.result_int();
  reply.body = res.body();
  for (const auto& field : res) {
    std::string name(field.name_string());
    for (auto& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    // With names in lower case, "Content-Type" is found as "content-type". A field that comes more
    // than once keeps its last value.
    reply.headers[name] = std::string(field.value());
  }
  if (!res.keep_alive()) {
    beast::error_code ignored;
    c.stream.socket().close(ignored);
    c.open = false;
  }
  return reply;
}

std::string HttpClient::SendRaw(const std::string& bytes) {
  Connection c;
  // Set once for the connect, the write and all the reads, so a server that trickles bytes cannot
  // extend the call.
  c.stream.expires_after(timeout_);
  tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), port_);
  if (RunOne(c.io, [&](auto handler) { c.stream.async_connect(endpoint, handler); })) return "";
  if (RunOne(c.io, [&](auto handler) { asio::async_write(c.stream, asio::buffer(bytes), handler); })) return "";
  std::string out;
  char chunk[4096];
  for (;;) {
    std::size_t got = 0;
    auto ec = RunOne(c.io, [&](auto handler) {
      // RunOne's handler keeps only the error code, so this wrapper stores the byte count first.
      c.stream.async_read_some(asio::buffer(chunk), [&, handler](beast::error_code e, std::size_t n) mutable {
        got = n;
        handler(e);
      });
    });
    // Appended before the error is checked, so what came before the close or the time-out is
    // returned.
    out.append(chunk, got);
    if (ec) break;
  }
  return out;
}

std::string UrlEncode(const std::string& value) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // Unsigned, because a negative char would be invalid for isalnum and would index hex out of
  // range. A space (0x20) becomes "%20", and a two-byte UTF-8 character becomes two escapes.
  for (unsigned char ch : value) {
    if (std::isalnum(ch) || ch == '-' || ch == '_' || ch == '.' || ch == '~') {
      out += static_cast<char>(ch);
    } else {
      out += '%';
      out += hex[ch >> 4];
      out += hex[ch & 15];
    }
  }
  return out;
}

}  // namespace quibbo::testing
