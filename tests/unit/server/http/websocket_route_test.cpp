// The listener hands a WebSocket upgrade to its route with the connection and
// the request, and keeps plain HTTP working beside it.
#include <gtest/gtest.h>

#include <boost/asio/connect.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <thread>

#include "server/http/http_server.h"
#include "server/http/json_response.h"
#include "support/http_client.h"

namespace server::http {
namespace {

namespace beast = boost::beast;
namespace websocket = boost::beast::websocket;

// Echoes one message back, then closes.
void EchoOnce(beast::tcp_stream stream, Request upgrade) {
  // The function returns before any of the asynchronous steps complete, so the stream and the
  // buffer are shared and every handler captures both to keep them alive.
  auto ws = std::make_shared<websocket::stream<beast::tcp_stream>>(std::move(stream));
  auto buffer = std::make_shared<beast::flat_buffer>();
  // The listener has already read the upgrade request from the socket, so it is passed in here; an
  // accept without it would wait for a request that was already consumed.
  ws->async_accept(upgrade, [ws, buffer](beast::error_code ec) {
    if (ec) return;
    ws->async_read(*buffer, [ws, buffer](beast::error_code ec, std::size_t) {
      if (ec) return;
      ws->text(true);
      // The handler does nothing but hold the stream and the buffer until the write ends. Once it
      // is released the last references go, and the connection closes with them.
      ws->async_write(buffer->data(), [ws, buffer](beast::error_code, std::size_t) {});
    });
  });
}

TEST(WebSocketRoute, UpgradeReachesTheHandlerAndHttpStillWorks) {
  Router router;
  router.AddWebSocket("/echo", EchoOnce);
  router.Add("/plain", [](const Request&, const RequestContext&) {
    return JsonResponse(boost::beast::http::status::ok, {{"ok", true}});
  });
  HttpServer httpServer(router, 2);
  // Port 0 lets the system pick a free port, which is read back for the clients.
  ASSERT_TRUE(httpServer.Listen("127.0.0.1:0").Ok());
  unsigned short port = httpServer.LocalEndpoint().port();
  // Run serves until it is asked to stop, so it needs a thread of its own while the test acts as
  // the client.
  std::thread serving([&] { httpServer.Run(std::chrono::seconds(2)); });

  boost::asio::io_context io;
  websocket::stream<beast::tcp_stream> ws(io);
  beast::get_lowest_layer(ws).expires_after(std::chrono::seconds(10));
  beast::get_lowest_layer(ws).connect({boost::asio::ip::make_address("127.0.0.1"), port});
  beast::error_code ec;
  ws.handshake("127.0.0.1", "/echo", ec);
  ASSERT_FALSE(ec) << ec.message();
  ws.write(boost::asio::buffer(std::string("こんにちは")), ec);
  ASSERT_FALSE(ec) << ec.message();
  beast::flat_buffer got;
  ws.read(got, ec);
  ASSERT_FALSE(ec) << ec.message();
  EXPECT_EQ(beast::buffers_to_string(got.data()), "こんにちは");

  // An upgrade on a path without a WebSocket route is refused, not hung.
  websocket::stream<beast::tcp_stream> stray(io);
  beast::get_lowest_layer(stray).expires_after(std::chrono::seconds(10));
  beast::get_lowest_layer(stray).connect({boost::asio::ip::make_address("127.0.0.1"), port});
  stray.handshake("127.0.0.1", "/plain", ec);
  EXPECT_TRUE(ec);

  quibbo::testing::HttpClient client(port);
  // The path that just refused an upgrade must still answer an ordinary GET.
  EXPECT_EQ(client.Get("/plain").status, 200);

  // The stop request has to come before the join, which would otherwise wait on a server that is
  // still running.
  httpServer.RequestStop();
  serving.join();
}

}  // namespace
}  // namespace server::http
