// The TCP stream under a room session's WebSocket. It lets the session write
// several finished frames in one system call next to the WebSocket layer's own
// writes (handshake, pong, close) without their bytes ever interleaving: each
// write, from either side, goes out whole and one at a time, later ones wait.
// It can also move its connection to another I/O context (MoveTo) while
// nothing is under way on it: the WebSocket layer above keeps its state, and
// the bytes it has read ahead, because only the socket underneath changes.
// Used on the session's strand (or thread) only, like the socket it wraps.
#pragma once

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/async_result.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/websocket/teardown.hpp>
#include <functional>
#include <memory>
#include <vector>

namespace server::rooms {

class SessionStream {
 public:
  using executor_type = boost::asio::any_io_executor;
  using Socket = boost::asio::ip::tcp::socket;

  explicit SessionStream(Socket socket) : socket_(std::move(socket)) {}

  // The socket's executor: the WebSocket layer takes it for each operation it
  // starts, so after MoveTo new operations complete on the new context.
  executor_type get_executor() noexcept { return socket_.get_executor(); }
  Socket& socket() { return socket_; }

  // No write under way, so bytes written straight to the socket now cannot
  // land inside another's frame.
  bool Idle() const { return !writing_; }

  // Re-wraps the connection on `executor`'s context. Only with no read or
  // write pending on the socket (release would abort them); the caller keeps
  // that true. On failure the socket is closed.
  void MoveTo(const executor_type& executor, boost::system::error_code& ec) {
    auto protocol = socket_.local_endpoint(ec).protocol();
    if (ec) return;
    bool nonBlocking = socket_.non_blocking();
    Socket::native_handle_type native = socket_.release(ec);
    if (ec) return;
    Socket moved(executor);
    moved.assign(protocol, native, ec);
    // The flag is Asio's, not the descriptor's: the new socket must be told
    // again, or its send() would wait for room instead of saying "would block".
    if (!ec) moved.non_blocking(nonBlocking, ec);
    socket_ = std::move(moved);
    if (ec) {
      boost::system::error_code ignored;
      socket_.close(ignored);
    }
  }

  template <class MutableBufferSequence, class ReadHandler>
  auto async_read_some(const MutableBufferSequence& buffers, ReadHandler&& handler) {
    return socket_.async_read_some(buffers, std::forward<ReadHandler>(handler));
  }

  // Writes all of `buffers` before it completes (a short write would let
  // another write slip into the middle of a frame).
  template <class ConstBufferSequence, class WriteHandler>
  auto async_write_some(const ConstBufferSequence& buffers, WriteHandler&& handler) {
    return boost::asio::async_initiate<WriteHandler, void(boost::system::error_code, std::size_t)>(
        [this](auto h, const ConstBufferSequence& b) { WriteWhole(b, std::move(h)); }, handler, buffers);
  }

 private:
  template <class Buffers, class Handler>
  void WriteWhole(const Buffers& buffers, Handler handler) {
    if (writing_) {
      // Rare (a pong or close reply during a long write): parked in order.
      auto parked = std::make_shared<Handler>(std::move(handler));
      waiting_.push_back([this, buffers, parked] { WriteWhole(buffers, std::move(*parked)); });
      return;
    }
    writing_ = true;
    boost::asio::async_write(socket_, buffers,
                             [this, handler = std::move(handler)](boost::system::error_code ec,
                                                                  std::size_t n) mutable {
                               writing_ = false;
                               if (!waiting_.empty()) {
                                 auto next = std::move(waiting_.front());
                                 waiting_.erase(waiting_.begin());
                                 next();
                               }
                               std::move(handler)(ec, n);
                             });
  }

  Socket socket_;
  bool writing_ = false;
  std::vector<std::function<void()>> waiting_;  // a vector: nothing allocated while idle
};

// The WebSocket layer's hooks (found by argument-dependent look-up): those of
// the socket underneath, which only shut down, read and close.
inline void beast_close_socket(SessionStream& stream) {
  boost::system::error_code ignored;
  stream.socket().close(ignored);
}

inline void teardown(boost::beast::role_type role, SessionStream& stream, boost::system::error_code& ec) {
  boost::beast::websocket::teardown(role, stream.socket(), ec);
}

template <class TeardownHandler>
void async_teardown(boost::beast::role_type role, SessionStream& stream, TeardownHandler&& handler) {
  boost::beast::websocket::async_teardown(role, stream.socket(), std::forward<TeardownHandler>(handler));
}

}  // namespace server::rooms
