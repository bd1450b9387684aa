/*
 * Hands upgraded connections from the HTTP router to room sessions. Register installs a route
 * whose handler calls Accept, which moves the socket onto its own strand and starts a Session on
 * it. The service stores no session itself: pending handlers keep a session alive, and the shared
 * core lists it so that Shutdown can reach it.
 */
#include "server/rooms/room_service.h"

#include <boost/asio/strand.hpp>

#include "server/log.h"
#include "server/rooms/service_core.h"
#include "server/rooms/session.h"

namespace server::rooms {

namespace asio = boost::asio;
using net::rooms::DisconnectCause;

namespace {

// Moves an accepted socket onto a strand of its own, so that the WebSocket
// stream's intermediate handlers are serialised whatever executor the
// listener used.
bool RebindToStrand(asio::ip::tcp::socket& from, asio::ip::tcp::socket& to) {
  boost::system::error_code ec;
  auto protocol = from.local_endpoint(ec).protocol();
  if (ec) return false;
  // The protocol is read first because release leaves `from` without a socket to ask, and assign
  // needs it along with the native handle.
  auto native = from.release(ec);
  if (ec) return false;
  to.assign(protocol, native, ec);
  return !ec;
}

}  // namespace

RoomService::RoomService(const RoomSettings& settings) : core_(std::make_shared<ServiceCore>(settings)) {}

void RoomService::Accept(boost::beast::tcp_stream stream, http::Request upgrade) {
  asio::ip::tcp::socket accepted = stream.release_socket();
  asio::ip::tcp::socket socket(asio::make_strand(accepted.get_executor()));
  if (!RebindToStrand(accepted, socket)) {
    server::LogWarning("rooms: could not take over an accepted connection");
    return;
  }
  std::make_shared<Session>(std::move(socket), core_)->Start(std::move(upgrade));
}

void RoomService::Shutdown() {
  // Each call only posts to that session's strand, so this returns before the connections have
  // closed.
  for (const auto& session : core_->Sessions()) session->Shutdown(DisconnectCause::ServerShutdown);
}

const RoomMetrics& RoomService::Metrics() const { return core_->metrics; }


std::shared_ptr<RoomService> Register(http::Router& router, const RoomSettings& settings) {
  auto service = std::make_shared<RoomService>(settings);
  router.AddWebSocket(kRoomsPath, [service](boost::beast::tcp_stream stream, http::Request upgrade) {
    service->Accept(std::move(stream), std::move(upgrade));
  });
  return service;
}

}  // namespace server::rooms
