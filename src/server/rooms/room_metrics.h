// Counters of the room service for /metrics: connections, rooms, messages in
// and out, refused writes, bad messages and disconnects by cause.
// Thread-safe: every field is an atomic, bumped from any I/O thread.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string>

#include "net/rooms/codes.h"

namespace server::rooms {

struct RoomMetrics {
  std::atomic<std::int64_t> connections{0};        // open WebSocket sessions
  std::atomic<std::uint64_t> connectionsTotal{0};
  std::atomic<std::int64_t> playersOnline{0};      // sessions past their Hello
  std::atomic<std::int64_t> rooms{0};
  std::atomic<std::uint64_t> roomsCreatedTotal{0};
  std::atomic<std::uint64_t> messagesIn{0};
  std::atomic<std::uint64_t> messagesOut{0};
  std::atomic<std::uint64_t> bytesIn{0};
  std::atomic<std::uint64_t> bytesOut{0};
  std::atomic<std::uint64_t> refusedWrites{0};     // property or open-flag writes refused with an error
  std::atomic<std::uint64_t> badMessages{0};
  // By cause number: the causes the server sends, and ConnectionLost for a peer
  // that went away without a word.
  std::array<std::atomic<std::uint64_t>, 128> disconnects{};

  void CountDisconnect(net::rooms::DisconnectCause cause);

  // Prometheus text exposition, every line prefixed "quibbo_rooms_".
  std::string RenderText() const;
};

}  // namespace server::rooms
