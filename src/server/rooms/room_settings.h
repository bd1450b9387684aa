// The room service's limits and timings, set from quibbo-server's options.
// A plain value, copied into the service at start; read-only afterwards.
#pragma once

#include <cstddef>
#include <cstdint>

#include "net/rooms/codec.h"

namespace server::rooms {

struct RoomSettings {
  std::size_t maxMessageBytes = 64 * 1024;        // larger messages: disconnect MessageTooLarge
  std::size_t maxPropertiesPerRoom = 64;
  std::size_t maxPropertiesPerPlayer = 1024;      // a drawing publishes one key per stroke line
  std::size_t maxRoomPropertyBytes = 64 * 1024;   // encoded size of a room's whole table
  std::size_t maxPlayerPropertyBytes = 1024 * 1024;
  std::size_t maxKeyLength = 32;
  std::size_t maxStringLength = 1024;
  std::size_t maxNameLength = 64;                 // room names, nick names, versions
  std::size_t maxArrayLength = 4096;
  std::size_t maxRooms = 100000;
  double opsPerSecond = 30;                       // sustained messages per second per connection
  double opsBurst = 60;                           // messages allowed at once
  int maxBadMessages = 5;                         // malformed messages before ProtocolViolation
  std::size_t maxQueuedBytes = 4 * 1024 * 1024;   // pending output before SendQueueOverflow
  std::uint32_t minDisconnectTimeoutMs = 500;
  std::uint32_t maxDisconnectTimeoutMs = 120000;
  std::uint32_t helloTimeoutMs = 10000;           // time to send Hello after the handshake
  std::uint32_t pingIntervalMs = 3000;            // suggested to clients in the Welcome
  std::uint32_t playersOnlineIntervalMs = 3000;   // how often each connection checks the count
  std::int32_t serverTimeOrigin = 0;              // server time at start (tests start near the wrap)
  // The server's I/O threads (0: unknown). With one, every session and room
  // runs on that thread, so sessions need neither a strand nor a queue lock.
  int ioThreads = 0;

  net::rooms::WireLimits Wire() const {
    return net::rooms::WireLimits{maxKeyLength, maxStringLength, maxNameLength, maxArrayLength,
                                  maxPropertiesPerPlayer > maxPropertiesPerRoom ? maxPropertiesPerPlayer
                                                                                : maxPropertiesPerRoom};
  }
};

}  // namespace server::rooms
