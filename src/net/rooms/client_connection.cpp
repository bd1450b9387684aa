#include "net/rooms/client_connection.h"

#include <boost/asio/bind_executor.hpp>
#include <boost/asio/post.hpp>

#include "net/rooms/codec.h"

namespace net::rooms {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;

namespace {

// The server bounds what it sends; a full room's state can be large.
constexpr std::size_t kMaxIncomingBytes = 64 * 1024 * 1024;

}  // namespace

void ConnectionInbox::Push(InboxEvent event) {
  {
    std::lock_guard lock(mutex_);
    events_.push_back(std::move(event));
  }
  // Called outside the lock, so a wakeup that calls TakeAll at once does not deadlock.
  if (wakeup_) wakeup_();
}

std::deque<InboxEvent> ConnectionInbox::TakeAll() {
  lastTakenMs = ServerTimeEstimate::LocalMs();
  std::lock_guard lock(mutex_);
  return std::exchange(events_, {});
}

ClientConnection::ClientConnection(asio::io_context& context, ClientSettings settings, Hello hello,
                                   std::shared_ptr<ConnectionInbox> inbox)
    : strand_(asio::make_strand(context)),
      resolver_(strand_),
      ws_(strand_),
      pingTimer_(strand_),
      settings_(std::move(settings)),
      hello_(std::move(hello)),
      inbox_(std::move(inbox)) {}

void ClientConnection::Start() {
  asio::dispatch(strand_, [self = shared_from_this()] {
    self->resolver_.async_resolve(self->settings_.host, std::to_string(self->settings_.port),
                                  [self](beast::error_code ec, asio::ip::tcp::resolver::results_type r) {
                                    self->OnResolve(ec, std::move(r));
                                  });
  });
}

void ClientConnection::OnResolve(beast::error_code ec, asio::ip::tcp::resolver::results_type results) {
  if (closed_) return;
  if (ec) return Fail(DisconnectCause::ConnectFailed);
  beast::get_lowest_layer(ws_).expires_after(std::chrono::milliseconds(settings_.connectTimeoutMs));
  beast::get_lowest_layer(ws_).async_connect(results, [self = shared_from_this()](beast::error_code e,
                                                                                  const asio::ip::tcp::endpoint&) {
    self->OnConnect(e);
  });
}

void ClientConnection::OnConnect(beast::error_code ec) {
  if (closed_) return;
  if (ec) return Fail(DisconnectCause::ConnectFailed);
  beast::get_lowest_layer(ws_).socket().set_option(asio::ip::tcp::no_delay(true));
  ws_.read_message_max(kMaxIncomingBytes);
  ws_.binary(true);
  std::string host = settings_.host + ":" + std::to_string(settings_.port);
  ws_.async_handshake(host, settings_.path,
                      [self = shared_from_this()](beast::error_code e) { self->OnHandshake(e); });
}

void ClientConnection::OnHandshake(beast::error_code ec) {
  if (closed_) return;
  if (ec) return Fail(DisconnectCause::ConnectFailed);
  // From here on silence is judged by the ping timer, not by the stream.
  beast::get_lowest_layer(ws_).expires_never();
  open_ = true;
  awaitingSince_ = std::chrono::steady_clock::now();
  helloSentMs_ = ServerTimeEstimate::LocalMs();
  inbox_->lastTakenMs = helloSentMs_;
  Enqueue(Encode(hello_));
  ReadMore();
}

void ClientConnection::ReadMore() {
  ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnRead(ec); });
}

void ClientConnection::OnRead(beast::error_code ec) {
  if (closed_) return;
  if (ec) return Fail(DisconnectCause::ConnectionLost);
  awaitingSince_.reset();
  auto data = buffer_.data();
  DecodeResult decoded = Decode(std::string_view(static_cast<const char*>(data.data()), data.size()),
                                WireLimits::FormatMaximum());
  buffer_.clear();
  if (buffer_.capacity() > 64 * 1024) buffer_.shrink_to_fit();
  if (!decoded.Ok()) return Fail(DisconnectCause::ConnectionLost);  // a server we cannot understand
  Message& message = *decoded.message;
  if (auto* pong = std::get_if<Pong>(&message)) {
    inbox_->time.AddSample(pong->clientTime, pong->serverTime, ServerTimeEstimate::LocalMs());
  } else {
    if (auto* welcome = std::get_if<Welcome>(&message)) {
      inbox_->time.AddSample(helloSentMs_, welcome->serverTime, ServerTimeEstimate::LocalMs());
      std::uint32_t interval = settings_.pingIntervalMs ? settings_.pingIntervalMs : welcome->pingIntervalMs;
      grantedTimeoutMs_ = welcome->disconnectTimeoutMs ? welcome->disconnectTimeoutMs
                                                       : settings_.disconnectTimeoutMs;
      // Ping at least twice within the granted silence, however short it is.
      interval = std::min(interval, std::max<std::uint32_t>(grantedTimeoutMs_ / 2, 1));
      inbox_->pingIntervalMs = std::clamp<std::uint32_t>(interval, 50, 60000);
      ArmPing();
    }
    if (std::holds_alternative<Disconnect>(message)) {
      // The server closes next and its reason is known: keep reading so the
      // closing handshake is answered, but report nothing more.
      farewell_ = true;
      pingTimer_.cancel();
    }
    inbox_->Push(std::move(message));
  }
  ReadMore();
}

void ClientConnection::Send(std::string frame) {
  asio::post(strand_, [self = shared_from_this(), f = std::move(frame)]() mutable {
    if (!self->closed_) self->Enqueue(std::move(f));
  });
}

// A WebSocket stream allows one write at a time, so while writing_ is set a frame only joins the
// queue and the running write's handler picks it up.
void ClientConnection::Enqueue(std::string frame) {
  queue_.push_back(std::move(frame));
  if (!writing_ && open_) WriteNext();
}

void ClientConnection::WriteNext() {
  if (queue_.empty() || closed_) {
    writing_ = false;
    return;
  }
  writing_ = true;
  // The buffer points into queue_.front(), so the frame stays in the queue until the write has
  // ended. Adding to the back of a deque does not move it.
  ws_.async_write(asio::buffer(queue_.front()), [self = shared_from_this()](beast::error_code ec, std::size_t) {
    self->queue_.pop_front();
    if (ec) return self->Fail(DisconnectCause::ConnectionLost);
    self->WriteNext();
  });
}

void ClientConnection::ArmPing() {
  pingTimer_.expires_after(std::chrono::milliseconds(inbox_->pingIntervalMs.load()));
  pingTimer_.async_wait([self = shared_from_this()](beast::error_code ec) { self->OnPing(ec); });
}

void ClientConnection::OnPing(beast::error_code ec) {
  if (ec || closed_ || farewell_) return;
  if (settings_.backgroundKeepAliveMs) {
    // The game stopped dispatching (in the background) for longer than it
    // wants to be kept: stay silent, so the server lets the client go. The
    // server owes no answer while the client says nothing, so its silence is
    // not held against it, and it gets a whole time-out once pings resume.
    std::uint32_t idle = ServerTimeEstimate::LocalMs() - inbox_->lastTakenMs.load();
    if (idle > *settings_.backgroundKeepAliveMs + inbox_->pingIntervalMs.load()) {
      silent_ = true;
      return ArmPing();
    }
    if (silent_) {
      silent_ = false;
      awaitingSince_.reset();
    }
  }
  auto now = std::chrono::steady_clock::now();
  if (awaitingSince_ && now - *awaitingSince_ > std::chrono::milliseconds(grantedTimeoutMs_)) {
    return Fail(DisconnectCause::ServerTimeout);
  }
  Enqueue(Encode(Ping{ServerTimeEstimate::LocalMs()}));
  if (!awaitingSince_) awaitingSince_ = now;
  ArmPing();
}

void ClientConnection::Close() {
  asio::post(strand_, [self = shared_from_this()] {
    if (self->closed_) return;
    // Set first, so the handlers that the cancellations wake return without reporting a lost
    // connection.
    self->closed_ = true;
    self->pingTimer_.cancel();
    self->resolver_.cancel();
    // Before the handshake has ended there is no WebSocket session to close, so the socket is
    // simply shut.
    if (!self->open_) {
      beast::error_code ignored;
      beast::get_lowest_layer(self->ws_).socket().close(ignored);
      return;
    }
    // Polite close, bounded: a server that does not answer is cut off. (The
    // stream's own time-out may not be changed while a read and a write are
    // pending, so the ping timer, idle now, keeps the bound.)
    auto cutOff = [self] {
      beast::error_code ignored;
      beast::get_lowest_layer(self->ws_).socket().close(ignored);
      self->pingTimer_.cancel();
    };
    self->pingTimer_.expires_after(std::chrono::seconds(2));
    self->pingTimer_.async_wait([cutOff](beast::error_code ec) {
      if (!ec) cutOff();
    });
    self->ws_.async_close(websocket::close_code::normal, [cutOff](beast::error_code) { cutOff(); });
  });
}

void ClientConnection::Fail(DisconnectCause cause) {
  // A broken connection can fail the pending read and write alike; the flag lets only the first
  // report it.
  if (closed_) return;
  closed_ = true;
  pingTimer_.cancel();
  beast::error_code ignored;
  beast::get_lowest_layer(ws_).socket().close(ignored);
  if (!farewell_) inbox_->Push(ConnectionDown{cause});
}

}  // namespace net::rooms
