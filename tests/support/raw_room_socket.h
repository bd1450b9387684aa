// A bare WebSocket to the room service for tests that must send what a
// well-behaved client never sends (malformed, oversized, floods) or go silent.
// Every wait is bounded. One thread.
#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "net/rooms/messages.h"

namespace quibbo::testing {

class RawRoomSocket {
 public:
  RawRoomSocket();
  bool Connect(std::uint16_t port, const std::string& path = "/rooms");
  bool SendBytes(const std::string& bytes);
  // Writes bytes on the TCP connection under the WebSocket, e.g. a frame
  // header no WebSocket library would write.
  bool SendTcpBytes(const std::string& bytes);
  bool Send(const net::rooms::Message& message);
  // Several messages in one TCP write, so that the server reads them in one
  // go and holds the later ones while it handles the first.
  bool SendTogether(const std::vector<net::rooms::Message>& messages);
  // A WebSocket ping control frame; its pong is consumed inside Read.
  bool Ping();
  // The next message (decoded with the format's maximum limits), or nothing
  // when none arrives in time or the connection closed.
  std::optional<net::rooms::Message> Read(std::chrono::milliseconds timeout = std::chrono::seconds(3));
  // Reads until a message of type T arrives (skipping others) or time runs out.
  template <class T>
  std::optional<T> ReadUntil(std::chrono::milliseconds timeout = std::chrono::seconds(3)) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
      auto m = Read(
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()));
      if (!m) return std::nullopt;
      if (auto* t = std::get_if<T>(&*m)) return *t;
    }
    return std::nullopt;
  }
  // Hello with the given time-out, then waits for the Welcome.
  bool Hello(std::uint32_t disconnectTimeoutMs = 5000, const std::string& gameVersion = "1.0.0");
  bool Closed() const { return closed_; }

 private:
  boost::asio::io_context context_;
  boost::beast::websocket::stream<boost::beast::tcp_stream> ws_;
  bool closed_ = false;
};

}  // namespace quibbo::testing
