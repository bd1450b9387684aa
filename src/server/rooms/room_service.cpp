#include "server/rooms/room_service.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/http/write.hpp>
#include <optional>

#include "server/http/json_response.h"
#include "server/log.h"
#include "server/rooms/room_threads.h"
#include "server/rooms/service_core.h"
#include "server/rooms/session.h"

namespace server::rooms {

namespace asio = boost::asio;
using net::rooms::DisconnectCause;

namespace {

// Moves an accepted socket onto the executor its session runs on.
bool Rebind(asio::ip::tcp::socket& from, asio::ip::tcp::socket& to) {
  boost::system::error_code ec;
  auto protocol = from.local_endpoint(ec).protocol();
  if (ec) return false;
  auto native = from.release(ec);
  if (ec) return false;
  to.assign(protocol, native, ec);
  return !ec;
}

// The I/O context's own executor under the listener's, when it is one.
std::optional<asio::io_context::executor_type> IoExecutor(const asio::any_io_executor& executor) {
  if (auto* plain = executor.target<asio::io_context::executor_type>()) return *plain;
  if (auto* strand = executor.target<asio::strand<asio::io_context::executor_type>>()) {
    return strand->get_inner_executor();
  }
  return std::nullopt;
}

// Seconds a refused newcomer is asked to wait (Retry-After).
constexpr const char* kRetryAfterSeconds = "5";

// Turns a connection away before any session exists for it, so that a
// newcomer costs the rooms almost nothing while the server sheds load.
void RefuseUpgrade(boost::beast::tcp_stream stream, const http::Request& upgrade, const char* why) {
  namespace beast_http = boost::beast::http;
  struct Refusal {
    boost::beast::tcp_stream stream;
    http::Response response;
  };
  auto refusal = std::make_shared<Refusal>(
      Refusal{std::move(stream), http::JsonError(beast_http::status::service_unavailable, 503, why)});
  http::Response& response = refusal->response;
  response.version(upgrade.version());
  response.set(beast_http::field::retry_after, kRetryAfterSeconds);
  response.set(beast_http::field::server, "quibbo-server");
  response.keep_alive(false);
  response.prepare_payload();
  refusal->stream.expires_after(std::chrono::seconds(10));
  beast_http::async_write(refusal->stream, refusal->response, [refusal](boost::beast::error_code, std::size_t) {
    boost::beast::error_code ignored;
    refusal->stream.socket().shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
    refusal->stream.close();
  });
}

}  // namespace

RoomService::RoomService(const RoomSettings& settings) : core_(std::make_shared<ServiceCore>(settings)) {
  if (settings.ioThreads > 1) {
    threads_ = std::make_unique<RoomThreads>(settings.ioThreads);
    core_->threads = threads_->Executors();
    for (const auto& executor : core_->threads) core_->gate.AddProbe(executor);
  }
}

// The probes on the own threads must stop, or those threads never run out of
// work; sessions still alive keep the core, and its gate, a while longer.
RoomService::~RoomService() { core_->gate.StopProbes(); }

void RoomService::Accept(boost::beast::tcp_stream stream, http::Request upgrade) {
  std::optional<asio::io_context::executor_type> io = IoExecutor(stream.get_executor());
  if (!threads_) {
    std::call_once(probing_,
                   [&] { core_->gate.AddProbe(io ? asio::any_io_executor(*io) : stream.get_executor()); });
  }
  if (const char* busy = Refusal()) {
    core_->metrics.busyRefusals.Add(1);
    return RefuseUpgrade(std::move(stream), upgrade, busy);
  }
  asio::ip::tcp::socket accepted = stream.release_socket();
  // A thread of its own when the service has threads; else a strand of its
  // own, so that the WebSocket stream's intermediate handlers are serialised
  // whatever executor the listener used: straight on the I/O context (not a
  // strand wrapped around the listener's strand), and none at all when one
  // thread runs everything.
  const std::size_t thread = threads_ ? threads_->Next() : 0;
  asio::ip::tcp::socket socket = threads_ ? asio::ip::tcp::socket(threads_->At(thread))
                                 : !io    ? asio::ip::tcp::socket(asio::make_strand(accepted.get_executor()))
                                 : core_->settings.ioThreads == 1 ? asio::ip::tcp::socket(*io)
                                                                  : asio::ip::tcp::socket(asio::make_strand(*io));
  if (!Rebind(accepted, socket)) {
    server::LogWarning("rooms: could not take over an accepted connection");
    return;
  }
  std::make_shared<Session>(std::move(socket), core_, thread)->Start(std::move(upgrade));
}

const char* RoomService::Refusal() {
  const RoomSettings& s = core_->settings;
  if (s.maxConnections != 0 && core_->metrics.connections.Value() >= static_cast<std::int64_t>(s.maxConnections)) {
    return "the server holds as many room connections as it takes; try again later";
  }
  if (const char* busy = core_->gate.Busy()) return busy;
  if (!core_->gate.TakeUpgradeTurn()) return "connections come faster than the server takes them; try again later";
  return nullptr;
}

void RoomService::Shutdown() {
  core_->gate.StopProbes();
  for (const auto& session : core_->Sessions()) session->Shutdown(DisconnectCause::ServerShutdown);
  if (threads_) threads_->Stop();  // each thread ends once its sessions have closed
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
