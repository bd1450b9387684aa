// What every session of the room service shares: settings, the lobby, the
// clock, the counters, the load gate, the service's own I/O threads and the
// list of open sessions (for shutdown).
// Thread-safe; sessions keep it alive through a shared pointer.
#pragma once

#include <boost/asio/io_context.hpp>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "server/rooms/load_gate.h"
#include "server/rooms/lobby.h"
#include "server/rooms/room_metrics.h"
#include "server/rooms/room_settings.h"
#include "server/rooms/server_clock.h"

namespace server::rooms {

class Session;

struct ServiceCore {
  explicit ServiceCore(const RoomSettings& s)
      : settings(s), wire(s.Wire()), clock(s.serverTimeOrigin), lobby(settings, metrics), gate(settings) {}

  const RoomSettings settings;
  const net::rooms::WireLimits wire;
  const ServerClock clock;
  RoomMetrics metrics;
  Lobby lobby;
  LoadGate gate;
  // The service's own I/O threads by number (RoomThreads), empty when it runs
  // on the listener's. Set once, before the first session.
  std::vector<boost::asio::io_context::executor_type> threads;

  void Track(Session* session, std::weak_ptr<Session> weak);
  void Untrack(Session* session);
  // Every open session; used once, at shutdown.
  std::vector<std::shared_ptr<Session>> Sessions();

 private:
  std::mutex mutex_;
  std::unordered_map<Session*, std::weak_ptr<Session>> sessions_;
};

}  // namespace server::rooms
