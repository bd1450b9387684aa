// One HTTP/1.1 connection of quibbo-server: reads requests (body limit 1 MiB,
// none for a WebSocket route), dispatches them through the Router, writes the
// answers, keeps the connection alive, and hands WebSocket upgrades to their
// route. Each session runs on its
// own strand; Stop() may be called from any thread.
#pragma once

#include <array>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "server/http/router.h"

namespace server::http {

struct SessionLimits {
  std::size_t bodyLimit = 1024 * 1024;
  std::chrono::seconds idleTimeout{30};
};

class HttpSession : public std::enable_shared_from_this<HttpSession> {
 public:
  // `onClose` runs once, on the session's strand, when the session no longer
  // owns its connection (closed or handed to a WebSocket route).
  HttpSession(boost::asio::ip::tcp::socket socket, const Router& router, SessionLimits limits,
              std::function<void(HttpSession*)> onClose);
  ~HttpSession();

  void Start();
  // Closes the connection once the request in flight (if any) is answered.
  void Stop();

 private:
  void ReadRequest();
  void OnHeader(boost::beast::error_code ec);
  void OnRead(boost::beast::error_code ec);
  void AnswerReadError(boost::beast::error_code ec);
  void Dispatch();
  void Answer(Response res, boost::beast::http::verb method, std::string_view target, unsigned version,
              bool requestKeepAlive, std::chrono::steady_clock::time_point started);
  bool TryUpgrade(Request& req);
  void Send(Response res, bool keepAlive);
  void OnWrite(boost::beast::error_code ec, bool keepAlive);
  void Linger();
  void DrainRest(std::shared_ptr<std::array<char, 16384>> scratch);
  void Close();

  boost::beast::tcp_stream stream_;
  boost::asio::ip::tcp::endpoint remote_;
  const Router& router_;
  SessionLimits limits_;
  std::function<void(HttpSession*)> onClose_;
  boost::beast::flat_buffer buffer_;
  std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> parser_;
  std::shared_ptr<Response> response_;
  std::string origin_;     // the Origin of the request being answered, for its answer
  bool busy_ = false;      // a request is being answered
  bool stopping_ = false;  // no further requests on this connection
  bool closed_ = false;
  bool linger_ = false;  // drain the client's unread bytes before closing
};

}  // namespace server::http
