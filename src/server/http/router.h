// The routing table of quibbo-server: every service (backend, rooms, remote
// configuration, health and metrics) registers its routes here at start, and
// the listener dispatches each request to the longest matching path prefix.
// Registration happens before the listener starts; handlers then run on the
// server's I/O threads, concurrently, so they must be thread-safe.
#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http.hpp>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace server::http {

class CrossOrigin;

using Request = boost::beast::http::request<boost::beast::http::string_body>;
using Response = boost::beast::http::response<boost::beast::http::string_body>;

// What a handler may know of the connection besides the request itself.
struct RequestContext {
  boost::asio::ip::tcp::endpoint remote;  // the peer's address and port
};

// Answers one plain HTTP request. Must not throw; failures are responses.
using Handler = std::function<Response(const Request&, const RequestContext&)>;

// Rewrites a request in place before it is routed (a convention that carries
// the method or credentials in the body); an answer instead when the request
// cannot be rewritten. Must not throw.
using RequestDecoder = std::function<std::optional<Response>(Request&)>;
// Delivers the answer to a request; callable once, from any thread.
using Reply = std::function<void(Response)>;
// Answers a request now or later (work that must not hold an I/O thread, such
// as password hashing). The request is only valid during the call: a handler
// that answers later keeps its own copy.
using AsyncHandler = std::function<void(const Request&, const RequestContext&, Reply)>;

// Takes over a connection whose request asked for a WebSocket upgrade on the
// route's path; the handler performs the handshake (it owns the stream from now on).
using WebSocketHandler = std::function<void(boost::beast::tcp_stream stream, Request upgrade)>;

class Router {
 public:
  // `prefix` is a path such as "/parse/" or "/config"; the longest prefix wins.
  void Add(std::string prefix, Handler handler);
  void AddAsync(std::string prefix, AsyncHandler handler);
  void AddWebSocket(std::string path, WebSocketHandler handler);
  // Requests under `prefix` pass through `decoder` before routing and logging.
  void AddDecoder(std::string prefix, RequestDecoder decoder);

  // Which web origins may call every route (none unless set).
  void SetCrossOrigin(std::shared_ptr<const CrossOrigin> policy) { crossOrigin_ = std::move(policy); }
  const CrossOrigin* GetCrossOrigin() const { return crossOrigin_.get(); }

  // Runs the decoder of the longest matching prefix, if any: its refusal, or
  // nothing when the request may be routed (rewritten or not).
  std::optional<Response> Decode(Request& req) const;

  // The handler for a request path, or null when no route matches.
  const AsyncHandler* Find(const std::string& path) const;
  const WebSocketHandler* FindWebSocket(const std::string& path) const;

  // Route prefixes in registration order (metrics label requests by them).
  std::vector<std::string> Prefixes() const;
  // The registered prefix a path falls under, or "other"; a bounded metrics label.
  std::string RouteLabel(const std::string& path) const;

 private:
  struct Route {
    std::string prefix;
    AsyncHandler handler;
  };
  struct WebSocketRoute {
    std::string path;
    WebSocketHandler handler;
  };
  struct DecoderRoute {
    std::string prefix;
    RequestDecoder decoder;
  };
  std::vector<Route> routes_;
  std::vector<DecoderRoute> decoders_;
  std::shared_ptr<const CrossOrigin> crossOrigin_;
  std::vector<WebSocketRoute> webSockets_;
};

}  // namespace server::http
