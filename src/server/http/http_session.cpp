#include "server/http/http_session.h"

#include <array>
#include <boost/asio/dispatch.hpp>
#include <boost/beast/websocket/rfc6455.hpp>

#include "server/http/access_log.h"
#include "server/http/cross_origin.h"
#include "server/http/json_response.h"
#include "server/log.h"

namespace server::http {

namespace beast = boost::beast;
namespace beast_http = boost::beast::http;

namespace {
constexpr std::size_t kReadRoom = 16 * 1024;
}  // namespace

HttpSession::HttpSession(boost::asio::ip::tcp::socket socket, const Router& router, SessionLimits limits,
                         std::function<void(HttpSession*)> onClose)
    : stream_(std::move(socket)), router_(router), limits_(limits), onClose_(std::move(onClose)) {
  beast::error_code ec;
  // The error_code overload leaves a default endpoint instead of throwing when the peer has
  // already gone.
  remote_ = stream_.socket().remote_endpoint(ec);
}

HttpSession::~HttpSession() {
  // Covers a session destroyed before Close or TryUpgrade ran, so that its owner is still told.
  if (!closed_ && onClose_) onClose_(this);
}

void HttpSession::Start() {
  // Reads take as much as the buffer has room for: with the few hundred
  // bytes it starts with, a doodle's 5 KB body took ten reads.
  buffer_.reserve(kReadRoom);
  boost::asio::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->ReadRequest(); });
}

void HttpSession::Stop() {
  boost::asio::dispatch(stream_.get_executor(), [self = shared_from_this()] {
    // Must be set even when the session stays open: Dispatch and OnWrite read it to end the
    // connection after the current answer.
    self->stopping_ = true;
    // A request that has started to arrive is still read and answered.
    bool midRequest = self->parser_ && self->parser_->got_some();
    if (!self->busy_ && !midRequest) self->Close();
  });
}

void HttpSession::ReadRequest() {
  if (stopping_ || closed_) {
    Close();
    return;
  }
  parser_.emplace();
  parser_->body_limit(limits_.bodyLimit);
  parser_->header_limit(16 * 1024);
  stream_.expires_after(limits_.idleTimeout);
  beast_http::async_read_header(stream_, buffer_, *parser_,
                                [self = shared_from_this()](beast::error_code ec, std::size_t) {
                                  self->OnHeader(ec);
                                });
}

// The body limit depends on the route: a WebSocket upgrade carries no body,
// so a connection on its way into a room never holds one.
void HttpSession::OnHeader(beast::error_code ec) {
  if (ec || parser_->is_done()) return OnRead(ec);
  if (router_.FindWebSocket(std::string(parser_->get().target())) != nullptr) {
    return AnswerReadError(beast_http::error::body_limit);
  }
  beast_http::async_read(stream_, buffer_, *parser_,
                         [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnRead(ec); });
}

void HttpSession::OnRead(beast::error_code ec) {
  if (ec == beast_http::error::end_of_stream || ec == boost::asio::error::operation_aborted ||
      ec == beast::error::timeout || ec == boost::asio::error::connection_reset || ec == boost::asio::error::eof ||
      closed_) {
    Close();
    return;
  }
  if (ec) {
    AnswerReadError(ec);
    return;
  }
  Dispatch();
}

// A request that cannot be read is answered once and the connection closed:
// after a framing error the rest of the stream cannot be trusted.
void HttpSession::AnswerReadError(beast::error_code ec) {
  busy_ = true;
  auto status = ec == beast_http::error::body_limit     ? beast_http::status::payload_too_large
                : ec == beast_http::error::header_limit ? beast_http::status::request_header_fields_too_large
                                                        : beast_http::status::bad_request;
  auto text = status == beast_http::status::payload_too_large ? "request body too large" : "malformed HTTP request";
  Response res = JsonError(status, static_cast<int>(status), text);
  std::string target = parser_ && parser_->is_header_done() ? std::string(parser_->get().target()) : "-";
  auto method = parser_ && parser_->is_header_done() ? parser_->get().method() : beast_http::verb::unknown;
  RecordRequest(router_, method, target, static_cast<unsigned>(status), {}, remote_);
  linger_ = true;
  Send(std::move(res), false);
}

void HttpSession::Dispatch() {
  busy_ = true;
  auto started = std::chrono::steady_clock::now();
  Request req = parser_->release();
  if (beast::websocket::is_upgrade(req) && TryUpgrade(req)) return;

  auto origin = req.find(beast_http::field::origin);
  origin_ = origin == req.end() ? "" : std::string(origin->value());
  const CrossOrigin* crossOrigin = router_.GetCrossOrigin();
  if (auto preflight = crossOrigin ? crossOrigin->Preflight(req) : std::nullopt) {
    Answer(std::move(*preflight), req.method(), req.target(), req.version(), req.keep_alive(), started);
    return;
  }
  // Decoded first, so the log and the metrics see the request as routed.
  if (auto refused = router_.Decode(req)) {
    Answer(std::move(*refused), req.method(), req.target(), req.version(), req.keep_alive(), started);
    return;
  }
  const AsyncHandler* handler = router_.Find(std::string(req.target()));
  if (handler == nullptr) {
    Answer(JsonError(beast_http::status::not_found, 404, "no such route"), req.method(), req.target(),
           req.version(), req.keep_alive(), started);
    return;
  }
  // The answer may come from another thread; it is sent from this session's
  // strand, and the work guard keeps the I/O threads running until it is.
  auto reply = [self = shared_from_this(), method = req.method(), target = std::string(req.target()),
                version = req.version(), keepAlive = req.keep_alive(), started,
                work = boost::asio::make_work_guard(stream_.get_executor())](Response res) mutable {
    boost::asio::dispatch(self->stream_.get_executor(),
                          [self, res = std::move(res), method, target = std::move(target), version, keepAlive,
                           started]() mutable {
                            self->Answer(std::move(res), method, target, version, keepAlive, started);
                          });
    work.reset();
  };
  try {
    (*handler)(req, RequestContext{remote_}, std::move(reply));
  } catch (const std::exception& e) {
    LogError(std::string("handler failed: ") + e.what());
    Answer(JsonError(beast_http::status::internal_server_error, 500, "internal error"), req.method(), req.target(),
           req.version(), req.keep_alive(), started);
  }
}

void HttpSession::Answer(Response res, beast_http::verb method, std::string_view target, unsigned version,
                         bool requestKeepAlive, std::chrono::steady_clock::time_point started) {
  RecordRequest(router_, method, target, res.result_int(), std::chrono::steady_clock::now() - started, remote_);
  if (const CrossOrigin* crossOrigin = router_.GetCrossOrigin()) crossOrigin->AddHeaders(origin_, res);
  bool keepAlive = requestKeepAlive && !stopping_;
  res.version(version);
  if (method == beast_http::verb::head) res.body().clear();
  Send(std::move(res), keepAlive);
}

// Returns false only while the session still owns the stream. After the handover it returns true
// even if the handler threw, because the stream can no longer carry an answer.
bool HttpSession::TryUpgrade(Request& req) {
  const WebSocketHandler* handler = router_.FindWebSocket(std::string(req.target()));
  if (handler == nullptr || stopping_) return false;
  RecordRequest(router_, req.method(), req.target(), 101, {}, remote_);
  // Clears the read deadline, which would otherwise travel with the stream and cut off the
  // WebSocket connection.
  stream_.expires_never();
  closed_ = true;  // the route owns the connection from here on
  if (onClose_) onClose_(this);
  try {
    (*handler)(std::move(stream_), std::move(req));
  } catch (const std::exception& e) {
    LogError(std::string("websocket handler failed: ") + e.what());
  }
  return true;
}

void HttpSession::Send(Response res, bool keepAlive) {
  res.keep_alive(keepAlive);
  res.set(beast_http::field::server, "quibbo-server");
  // Derives Content-Length from the body, so the body must be final by now.
  res.prepare_payload();
  // async_write only refers to the message; the member keeps it alive until OnWrite.
  response_ = std::make_shared<Response>(std::move(res));
  stream_.expires_after(limits_.idleTimeout);
  beast_http::async_write(stream_, *response_,
                          [self = shared_from_this(), keepAlive](beast::error_code ec, std::size_t) {
                            self->OnWrite(ec, keepAlive);
                          });
}

void HttpSession::OnWrite(beast::error_code ec, bool keepAlive) {
  busy_ = false;
  response_.reset();
  if (!ec && linger_) {
    Linger();
    return;
  }
  if (ec || !keepAlive || stopping_) {
    Close();
    return;
  }
  ReadRequest();
}

// After an error answer the client may still be sending the rest of its body.
// Closing with unread bytes would reset the connection and could discard the
// answer before the client reads it, so the rest is drained for a short while.
void HttpSession::Linger() {
  beast::error_code ec;
  stream_.socket().shutdown(boost::asio::ip::tcp::socket::shutdown_send, ec);
  // One deadline for the whole drain: DrainRest never renews it, so a client that keeps trickling
  // bytes is still cut off after two seconds.
  stream_.expires_after(std::chrono::seconds(2));
  DrainRest(std::make_shared<std::array<char, 16384>>());
}

void HttpSession::DrainRest(std::shared_ptr<std::array<char, 16384>> scratch) {
  stream_.async_read_some(boost::asio::buffer(*scratch),
                          [self = shared_from_this(), scratch](beast::error_code ec, std::size_t) {
                            if (ec) {
                              self->Close();
                            } else {
                              self->DrainRest(scratch);
                            }
                          });
}

void HttpSession::Close() {
  if (closed_) return;
  // Set before the rest because closing the stream cancels pending operations, whose handlers call
  // Close again and must find nothing left to do.
  closed_ = true;
  beast::error_code ec;
  stream_.socket().shutdown(boost::asio::ip::tcp::socket::shutdown_send, ec);
  stream_.close();
  if (onClose_) onClose_(this);
}

}  // namespace server::http
