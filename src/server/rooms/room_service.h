// The realtime room service of quibbo-server: registers the WebSocket route
// "/rooms" and owns the rooms and sessions behind it. Register before the
// listener starts. With one I/O thread the service runs on the listener's;
// with several it runs sessions on threads of its own (RoomThreads), one
// context each. Thread-safe.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "server/http/router.h"
#include "server/rooms/room_settings.h"

namespace server::rooms {

struct ServiceCore;
struct RoomMetrics;
class RoomThreads;

class RoomService {
 public:
  explicit RoomService(const RoomSettings& settings);
  // Waits (a bounded time) for the sessions on its own threads to end.
  ~RoomService();

  // Takes over a connection that asked for the WebSocket upgrade.
  void Accept(boost::beast::tcp_stream stream, http::Request upgrade);
  // Tells every connection ServerShutdown and closes it.
  void Shutdown();

  // This service's counters (they also go to the process's /metrics).
  const RoomMetrics& Metrics() const;

 private:
  // Why a new connection is turned away now (HTTP 503), or null; an admitted
  // one takes its turn under the upgrade rate.
  const char* Refusal();

  std::shared_ptr<ServiceCore> core_;
  std::unique_ptr<RoomThreads> threads_;  // with several I/O threads; after core_, so it goes first
  std::once_flag probing_;                // the listener's context is probed from the first upgrade on
};

inline constexpr const char* kRoomsPath = "/rooms";

// Adds the room service's WebSocket route to `router`; keep the returned
// service for metrics and shutdown (the route holds it alive as well).
std::shared_ptr<RoomService> Register(http::Router& router, const RoomSettings& settings);

}  // namespace server::rooms
