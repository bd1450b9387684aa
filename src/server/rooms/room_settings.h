// The room service's limits and timings, set from quibbo-server's options.
// A plain value, copied into the service at start; read-only afterwards.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "net/rooms/codec.h"

namespace server::rooms {

struct RoomSettings {
  std::size_t maxMessageBytes = 64 * 1024;  // larger messages: disconnect MessageTooLarge
  std::size_t maxPropertiesPerRoom = 64;
  std::size_t maxPropertiesPerPlayer = 1024;     // a drawing publishes one key per stroke line
  std::size_t maxRoomPropertyBytes = 64 * 1024;  // encoded size of a room's whole table
  std::size_t maxPlayerPropertyBytes = 1024 * 1024;
  std::size_t maxKeyLength = 32;
  std::size_t maxStringLength = 1024;
  std::size_t maxNameLength = 64;  // room names, nick names, versions
  std::size_t maxArrayLength = 4096;
  std::size_t maxRooms = 100000;
  double opsPerSecond = 30;  // sustained messages per second per connection
  double opsBurst = 60;      // messages allowed at once
  int maxBadMessages = 5;    // malformed messages before ProtocolViolation
  // A room's whole state (its and its players' properties, names and lobby
  // keys, as encoded in the Joined message a joiner receives); changes that
  // would pass it are PropertiesTooLarge. Must leave room for one message in
  // the send queue, so that every joiner can be sent the state.
  std::size_t maxRoomStateBytes = 3 * 1024 * 1024;
  std::size_t maxQueuedBytes = 4 * 1024 * 1024;  // pending output before SendQueueOverflow
  std::size_t maxLobbyQueuedBytes = 64 * 1024;   // the same before a connection has joined a room
  // Shedding under load (LoadGate): past these, joins are refused with
  // ServerBusy and WebSocket upgrades with HTTP 503. 0 turns a bound off.
  std::size_t maxQueuedTotal = 256 * 1024 * 1024;  // output waiting across all connections
  std::uint32_t maxLagMs = 50;                     // how late the I/O loop may run, sustained
  // Share of its core an I/O thread takes, running or waiting for the core,
  // sustained, before newcomers are refused, and the share it must fall back
  // to before they are taken again (LoadGate, BusyDoor). One thread sharing
  // its core with a busy process, at 4,990 rooms: these let 1,200-1,700 rooms
  // play with a p99 of 12-21 ms; 60/45 let 1,700-2,750 play at 16-82 ms.
  std::uint32_t maxBusyPercent = 50;
  std::uint32_t busyReopenPercent = 35;
  std::size_t maxPlayersInRooms = 0;  // players in rooms at once
  std::size_t maxConnections = 0;     // open room connections
  // Newcomers admitted per second, sustained, and at once (token buckets):
  // the lag signal needs half a second to show, so a ramp of joins must not
  // seat more in that time than the server can take on. 0 turns a rate off.
  // Admission rates: off by default (0), since a slower door alone measured no gain
  // under overload; an operator may bound the cost of a stampede of joins.
  double joinsPerSecond = 0;  // joins and creates that take a seat
  double joinsBurst = 500;
  double upgradesPerSecond = 0;  // WebSocket upgrades to /rooms
  double upgradesBurst = 1000;
  std::uint32_t minDisconnectTimeoutMs = 500;
  std::uint32_t maxDisconnectTimeoutMs = 120000;
  std::uint32_t helloTimeoutMs = 10000;          // time to send Hello after the handshake
  std::uint32_t pingIntervalMs = 3000;           // suggested to clients in the Welcome
  std::uint32_t playersOnlineIntervalMs = 3000;  // how often each connection checks the count
  std::int32_t serverTimeOrigin = 0;             // server time at start (tests start near the wrap)
  // The server's I/O threads (0: unknown). With one, every session and room
  // runs on that thread, so sessions need neither a strand nor a queue lock.
  int ioThreads = 0;

  // Empty when the limits fit together, else why they do not.
  std::string Inconsistency() const {
    if (maxRoomStateBytes + maxMessageBytes > maxQueuedBytes) {
      return "the room state limit plus one message (" + std::to_string(maxRoomStateBytes + maxMessageBytes) +
             " bytes) must fit the send queue (" + std::to_string(maxQueuedBytes) + " bytes)";
    }
    if (maxLobbyQueuedBytes > maxQueuedBytes) return "the lobby send queue must not be larger than the send queue";
    if ((joinsPerSecond != 0 && joinsBurst < 1) || (upgradesPerSecond != 0 && upgradesBurst < 1)) {
      return "a rate of joins or upgrades that is set needs a burst of at least one";
    }
    if (maxBusyPercent > 100 || (maxBusyPercent != 0 && busyReopenPercent >= maxBusyPercent)) {
      return "the busy share that sheds must be at most 100 % and above the one that takes newcomers again";
    }
    if (maxQueuedTotal != 0 && maxQueuedTotal < maxQueuedBytes) {
      return "the output budget of all connections must hold one connection's send queue";
    }
    return "";
  }

  net::rooms::WireLimits Wire() const {
    return net::rooms::WireLimits{maxKeyLength, maxStringLength, maxNameLength, maxArrayLength,
                                  maxPropertiesPerPlayer > maxPropertiesPerRoom ? maxPropertiesPerPlayer
                                                                                : maxPropertiesPerRoom};
  }
};

}  // namespace server::rooms
