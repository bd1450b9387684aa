/*
 * Ties each service's own counters to named series in the process-wide registry, then counts
 * disconnects through a table indexed by cause. The constructor fills a slot for each cause worth
 * counting and leaves the rest null, and the two methods treat a null slot as "not counted". The
 * table does not change after construction, so threads can index it without a lock.
 */
#include "server/rooms/room_metrics.h"

namespace server::rooms {
namespace {

using net::rooms::DisconnectCause;

// The counter keeps this pointer, so the registry's series must stay at a fixed address for as
// long as the counter lives.
CounterSeries* GlobalCounter(const char* name, const char* help, const Labels& labels = {}) {
  return &Metrics().Counter(name, help).With(labels);
}

GaugeSeries* GlobalGauge(const char* name, const char* help) { return &Metrics().Gauge(name, help).With({}); }

bool Counted(std::uint16_t cause) {
  return net::rooms::IsServerCause(cause) || cause == static_cast<std::uint16_t>(DisconnectCause::ConnectionLost);
}

}  // namespace

RoomMetrics::RoomMetrics()
    : connections(GlobalGauge("quibbo_rooms_connections", "Open room-service WebSocket connections.")),
      connectionsTotal(GlobalCounter("quibbo_rooms_connections_total", "Room-service connections accepted.")),
      playersOnline(GlobalGauge("quibbo_rooms_players_online", "Connections past their Hello.")),
      rooms(GlobalGauge("quibbo_rooms_rooms", "Rooms that exist now.")),
      roomsCreated(GlobalCounter("quibbo_rooms_created_total", "Rooms created.")),
      messagesIn(GlobalCounter("quibbo_rooms_messages_in_total", "Room messages received.")),
      messagesOut(GlobalCounter("quibbo_rooms_messages_out_total", "Room messages sent.")),
      bytesIn(GlobalCounter("quibbo_rooms_bytes_in_total", "Bytes of room messages received.")),
      bytesOut(GlobalCounter("quibbo_rooms_bytes_out_total", "Bytes of room messages sent.")),
      refusedWrites(GlobalCounter("quibbo_rooms_refused_writes_total",
                                  "Property and open-flag writes refused (not master, not own player, limits).")),
      badMessages(GlobalCounter("quibbo_rooms_bad_messages_total", "Malformed or out-of-range messages.")),
      busyRefusals(GlobalCounter("quibbo_rooms_busy_refusals_total",
                                 "Joins (ServerBusy) and connections (HTTP 503) refused to shed load.")),
      sessionsMoved(GlobalCounter("quibbo_rooms_sessions_moved_total",
                                  "Players moved to their room's I/O thread (with several threads).")) {
  for (std::uint16_t cause = 0; cause < kCauses; ++cause) {
    // Skipping here also keeps series for uncounted numbers out of the registry.
    if (!Counted(cause)) continue;
    Labels labels = {{"cause", net::rooms::DisconnectCauseName(static_cast<DisconnectCause>(cause))}};
    // The causes share one series name and differ in the label, so they can be summed or split
    // when read.
    owned_[cause] = std::make_unique<RoomCounter>(
        GlobalCounter("quibbo_rooms_disconnects_total", "Room-service disconnects by cause.", labels));
    byCause_[cause] = owned_[cause].get();
  }
}

void RoomMetrics::CountDisconnect(DisconnectCause cause) {
  auto i = static_cast<std::size_t>(cause);
  // The range test must come first: cause 128 would read past the last slot, 127. Such a cause is
  // dropped silently.
  if (i < kCauses && byCause_[i]) byCause_[i]->Add();
}

std::uint64_t RoomMetrics::Disconnects(DisconnectCause cause) const {
  auto i = static_cast<std::size_t>(cause);
  // Reads this service's own value, not the registry's, so several services in one process do not
  // mix. An uncounted cause reads as 0.
  return i < kCauses && byCause_[i] ? byCause_[i]->Value() : 0;
}

}  // namespace server::rooms
