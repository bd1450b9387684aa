// The TCP stream under a room session's WebSocket. It lets the session write
// several finished frames in one system call next to the WebSocket layer's own
// writes (handshake, pong, close) without their bytes ever interleaving: each
// write, from either side, goes out whole and one at a time, later ones wait.
// Used on the session's strand only, like the socket it wraps.
#pragma once

#include <boost/asio/async_result.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/websocket/teardown.hpp>
#include <functional>
#include <memory>
#include <vector>

namespace server::rooms {

class SessionStream : public boost::beast::tcp_stream {
 public:
  using boost::beast::tcp_stream::tcp_stream;

  // No write under way, so bytes written straight to the socket now cannot
  // land inside another's frame.
  bool Idle() const { return !writing_; }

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
    boost::asio::async_write(static_cast<boost::beast::tcp_stream&>(*this), buffers,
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

  bool writing_ = false;
  std::vector<std::function<void()>> waiting_;  // a vector: nothing allocated while idle
};

// The WebSocket layer's closing hooks (found by argument-dependent look-up):
// those of the socket underneath, which only shut down and read.
inline void teardown(boost::beast::role_type role, SessionStream& stream, boost::system::error_code& ec) {
  boost::beast::websocket::teardown(role, stream.socket(), ec);
}

template <class TeardownHandler>
void async_teardown(boost::beast::role_type role, SessionStream& stream, TeardownHandler&& handler) {
  boost::beast::websocket::async_teardown(role, stream.socket(), std::forward<TeardownHandler>(handler));
}

}  // namespace server::rooms
