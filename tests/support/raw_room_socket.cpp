/*
 * Speaks to the room service over a Beast WebSocket, at three levels: encoded messages, raw
 * WebSocket payloads and plain TCP bytes. Connect must succeed before anything is sent, and Hello
 * then performs the opening exchange. Sends block, while Read runs an asynchronous read on the
 * private context_ so that it can give up. A timed-out or failed read sets closed_, after which
 * Read returns nothing at once.
 */
#include "support/raw_room_socket.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>

#include "net/rooms/codec.h"

namespace quibbo::testing {

namespace asio = boost::asio;
namespace beast = boost::beast;

RawRoomSocket::RawRoomSocket() : ws_(context_) {}

bool RawRoomSocket::Connect(std::uint16_t port, const std::string& path) {
  beast::error_code ec;
  beast::get_lowest_layer(ws_).socket().connect({asio::ip::make_address("127.0.0.1"), port}, ec);
  if (ec) return false;
  ws_.handshake("127.0.0.1:" + std::to_string(port), path, ec);
  if (ec) return false;
  ws_.binary(true);
  // Raises Beast's default limit of 16 MiB, so that larger messages still reach the decoder.
  ws_.read_message_max(64 * 1024 * 1024);
  return true;
}

bool RawRoomSocket::SendBytes(const std::string& bytes) {
  beast::error_code ec;
  ws_.write(asio::buffer(bytes), ec);
  return !ec;
}

bool RawRoomSocket::SendTcpBytes(const std::string& bytes) {
  beast::error_code ec;
  asio::write(beast::get_lowest_layer(ws_).socket(), asio::buffer(bytes), ec);
  return !ec;
}

bool RawRoomSocket::Send(const net::rooms::Message& message) { return SendBytes(net::rooms::Encode(message)); }

bool RawRoomSocket::SendTogether(const std::vector<net::rooms::Message>& messages) {
  std::string bytes;
  for (const auto& message : messages) {
    std::string payload = net::rooms::Encode(message);
    // A final binary frame from a client (RFC 6455 5.2): the shortest length
    // form, and a zero mask so that the payload goes as it is.
    std::uint64_t size = payload.size();
    // A size up to 125 fits in the second header byte. Above that, the byte holds 126 or 127 and
    // the size follows in 2 or 8 bytes, highest first: 300 becomes 126, 0x01, 0x2C. With
    // lengthBytes 0 the shift starts at -8 and the loop writes nothing.
    int lengthBytes = size < 126 ? 0 : size <= 0xFFFF ? 2 : 8;
    bytes += '\x82';
    bytes += static_cast<char>(0x80 | (lengthBytes == 0 ? size : lengthBytes == 2 ? 126 : 127));
    for (int shift = 8 * (lengthBytes - 1); shift >= 0; shift -= 8)
      bytes += static_cast<char>((size >> shift) & 0xFF);
    bytes += std::string(4, '\0') + payload;
  }
  return SendTcpBytes(bytes);
}

bool RawRoomSocket::Ping() {
  beast::error_code ec;
  ws_.ping({}, ec);
  return !ec;
}

std::optional<net::rooms::Message> RawRoomSocket::Read(std::chrono::milliseconds timeout) {
  if (closed_) return std::nullopt;
  beast::flat_buffer buffer;
  bool done = false;
  beast::error_code result;
  ws_.async_read(buffer, [&](beast::error_code ec, std::size_t) {
    done = true;
    result = ec;
  });
  // A context that ran out of work stays stopped, and run_for would return at once without this
  // restart.
  context_.restart();
  context_.run_for(timeout);
  if (!done) {
    // Give up on this read: the socket is no use afterwards.
    beast::error_code ignored;
    // The pending handler refers to this call's locals. Closing the socket makes the read end with
    // an error, and the short run lets the handler finish while those locals still exist.
    beast::get_lowest_layer(ws_).socket().close(ignored);
    context_.restart();
    context_.run_for(std::chrono::milliseconds(100));
    closed_ = true;
    return std::nullopt;
  }
  if (result) {
    closed_ = true;
    return std::nullopt;
  }
  auto data = buffer.data();
  auto decoded = net::rooms::Decode(std::string_view(static_cast<const char*>(data.data()), data.size()),
                                    net::rooms::WireLimits::FormatMaximum());
  // An undecodable message also gives nothing but leaves closed_ false, so Closed() tells the two
  // cases apart.
  if (!decoded.Ok()) return std::nullopt;
  return decoded.message;
}

bool RawRoomSocket::Hello(std::uint32_t disconnectTimeoutMs, const std::string& gameVersion) {
  net::rooms::Hello hello;
  hello.appVersion = "test";
  hello.gameVersion = gameVersion;
  hello.disconnectTimeoutMs = disconnectTimeoutMs;
  hello.nickName = "raw";
  return Send(hello) && ReadUntil<net::rooms::Welcome>().has_value();
}

}  // namespace quibbo::testing
