// The network side of one room client connection: resolve, connect, WebSocket
// handshake, Hello, the read loop, the write queue (one write outstanding),
// pings and the silence time-out. It never calls game code: decoded server
// messages and the end of the connection go into a ConnectionInbox that the
// client's Dispatch empties on the main thread.
// Runs on its own strand of the client network; Send and Close may be called
// from any thread.
#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <variant>

#include "net/rooms/messages.h"
#include "net/rooms/server_time_estimate.h"

namespace net::rooms {

struct ClientSettings {
  std::string host = "127.0.0.1";
  std::uint16_t port = 5055;
  std::string path = "/rooms";
  std::string appVersion;
  std::string nickName;
  std::uint32_t disconnectTimeoutMs = 10000;  // the server drops us after this much silence (within its bounds)
  // How long the connection is kept alive while the game has stopped
  // dispatching (in the background): past it, pings stop and the server drops
  // the client. None: kept alive whether or not the game runs.
  std::optional<std::uint32_t> backgroundKeepAliveMs;
  std::uint32_t pingIntervalMs = 0;  // 0: what the server suggests
  std::uint32_t connectTimeoutMs = 5000;
};

struct ConnectionDown {
  DisconnectCause cause = DisconnectCause::ConnectionLost;
};
using InboxEvent = std::variant<Message, ConnectionDown>;

// Shared between one connection and its client: the events waiting for
// Dispatch and the server-time estimate. Thread-safe.
class ConnectionInbox {
 public:
  void Push(InboxEvent event);
  std::deque<InboxEvent> TakeAll();
  // Called (on the network thread) after each Push; set before connecting.
  void SetWakeup(std::function<void()> wakeup) { wakeup_ = std::move(wakeup); }

  ServerTimeEstimate time;
  std::atomic<std::uint32_t> pingIntervalMs{1000};
  // ServerTimeEstimate::LocalMs() of the last TakeAll: when the game last dispatched.
  std::atomic<std::uint32_t> lastTakenMs{0};

 private:
  std::mutex mutex_;
  std::deque<InboxEvent> events_;
  std::function<void()> wakeup_;
};

class ClientConnection : public std::enable_shared_from_this<ClientConnection> {
 public:
  ClientConnection(boost::asio::io_context& context, ClientSettings settings, Hello hello,
                   std::shared_ptr<ConnectionInbox> inbox);

  void Start();
  void Send(std::string frame);
  // Closes politely; the inbox gets nothing more.
  void Close();

 private:
  using Strand = boost::asio::strand<boost::asio::io_context::executor_type>;

  void OnResolve(boost::beast::error_code ec, boost::asio::ip::tcp::resolver::results_type results);
  void OnConnect(boost::beast::error_code ec);
  void OnHandshake(boost::beast::error_code ec);
  void ReadMore();
  void OnRead(boost::beast::error_code ec);
  void Enqueue(std::string frame);
  void WriteNext();
  void ArmPing();
  void OnPing(boost::beast::error_code ec);
  void Fail(DisconnectCause cause);

  Strand strand_;
  boost::asio::ip::tcp::resolver resolver_;
  boost::beast::websocket::stream<boost::beast::tcp_stream> ws_;
  boost::asio::steady_timer pingTimer_;
  boost::beast::flat_buffer buffer_;
  ClientSettings settings_;
  Hello hello_;
  std::uint32_t helloSentMs_ = 0;
  std::shared_ptr<ConnectionInbox> inbox_;
  std::deque<std::string> queue_;
  bool writing_ = false;
  bool open_ = false;      // the handshake completed
  bool closed_ = false;    // Close was called or the connection failed
  bool farewell_ = false;  // the server sent its Disconnect
  bool silent_ = false;    // not pinging: the game stopped dispatching beyond its keep-alive
  // When the oldest message the server owes an answer to (the Hello, a Ping)
  // went out; empty once anything arrived since. The server is judged silent
  // only by what it was asked: a slow pong is not a dead server.
  std::optional<std::chrono::steady_clock::time_point> awaitingSince_;
  // The silence the server granted in its Welcome (the asked time-out within its bounds).
  std::uint32_t grantedTimeoutMs_ = 0;
};

}  // namespace net::rooms
