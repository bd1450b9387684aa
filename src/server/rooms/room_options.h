// quibbo-server's command-line options for the room service's limits and
// timings. Header-only so that only the program needs the command-line library.
// Call before parsing, on the main thread.
#pragma once

#include <CLI/CLI.hpp>

#include "server/rooms/room_settings.h"

namespace server::rooms {

// Binds each command-line option directly to a field of `s`, so parsing writes into the caller's
// settings with no copying step afterwards. The options keep references to those fields, which
// means `s` must stay alive and in place until parsing is done. The default shown in the help is
// read from the field during this call, so a caller that wants other defaults has to set them in
// `s` beforehand. Checks run on values given by the user, not on those defaults.
inline void AddRoomOptions(CLI::App& app, RoomSettings& s) {
  auto* g = app.add_option_group("Rooms", "limits and timings of the realtime room service");
  g->add_option("--rooms-max-message-bytes", s.maxMessageBytes, "largest message a client may send")
      ->capture_default_str();
  // Counts entries, separately from the byte limit below. When a change breaks both, the count is
  // the one reported.
  g->add_option("--rooms-max-room-properties", s.maxPropertiesPerRoom, "properties per room")->capture_default_str();
  g->add_option("--rooms-max-player-properties", s.maxPropertiesPerPlayer, "properties per player")
      ->capture_default_str();
  // Covers key bytes and encoded values alone. An entry with a 4-byte key and a 5-byte value uses
  // 9 here but 10 in the room state limit, which also counts the key's length byte.
  g->add_option("--rooms-max-room-property-bytes", s.maxRoomPropertyBytes, "encoded size of a room's properties")
      ->capture_default_str();
  g->add_option("--rooms-max-player-property-bytes", s.maxPlayerPropertyBytes,
                "encoded size of a player's properties")
      ->capture_default_str();
  // A key's length travels in one byte, hence 255.
  g->add_option("--rooms-max-key-length", s.maxKeyLength, "bytes of a property key")
      ->check(CLI::Range(1, 255))
      ->capture_default_str();
  g->add_option("--rooms-max-string-length", s.maxStringLength, "bytes of a string value")
      ->check(CLI::Range(0, 65535))
      ->capture_default_str();
  // A name's length takes two bytes in the Joined message, hence 65535. Each seat reserves this
  // many bytes of the room state, so going from 32 to 64 costs a room of 8 players 256 bytes more.
  g->add_option("--rooms-max-name-length", s.maxNameLength, "bytes of a room name, nick name or version")
      ->check(CLI::Range(1, 65535))
      ->capture_default_str();
  g->add_option("--rooms-max-array-length", s.maxArrayLength, "elements of an array value")
      ->check(CLI::Range(0, 65535))
      ->capture_default_str();
  g->add_option("--rooms-max-rooms", s.maxRooms, "rooms at once")->capture_default_str();
  g->add_option("--rooms-ops-per-second", s.opsPerSecond, "sustained messages per second per connection")
      ->capture_default_str();
  // In a token bucket such as RateLimiter the burst caps the tokens, and an operation takes a
  // whole one. A burst below 1 would therefore refuse everything, whatever the rate.
  g->add_option("--rooms-ops-burst", s.opsBurst, "messages a connection may send at once")->capture_default_str();
  g->add_option("--rooms-max-bad-messages", s.maxBadMessages, "malformed messages before a disconnect")
      ->check(CLI::PositiveNumber)
      ->capture_default_str();
  // A joiner receives this state as a single frame, so the limit belongs below
  // --rooms-max-queued-bytes. Unused seats count as well, so a large room can be refused at
  // creation even without properties.
  g->add_option("--rooms-max-room-state-bytes", s.maxRoomStateBytes,
                "encoded size of a room's whole state (all properties and names), what a joiner is sent")
      ->capture_default_str();
  g->add_option("--rooms-max-queued-bytes", s.maxQueuedBytes, "output waiting for a slow client")
      ->capture_default_str();
  g->add_option("--rooms-max-lobby-queued-bytes", s.maxLobbyQueuedBytes,
                "output waiting for a client that has not joined a room")
      ->capture_default_str();
  g->add_option("--rooms-max-queued-total", s.maxQueuedTotal,
                "output waiting across all connections before newcomers are refused (0: no bound)")
      ->capture_default_str();
  g->add_option("--rooms-max-lag-ms", s.maxLagMs,
                "how late the I/O loop may run, sustained, before newcomers are refused (0: no bound)")
      ->capture_default_str();
  g->add_option("--rooms-max-busy-percent", s.maxBusyPercent,
                "share of its core an I/O thread takes, running or waiting for it, before newcomers are refused"
                " (0: no bound)")
      ->capture_default_str();
  // Belongs below the busy limit, so that admission does not flip on and off around one value.
  // With 85 and 70, a thread that went past 85 still turns newcomers away at 80 and takes them
  // again at 70.
  g->add_option("--rooms-busy-reopen-percent", s.busyReopenPercent,
                "the share an I/O thread must fall back to before newcomers are taken again")
      ->capture_default_str();
  g->add_option("--rooms-max-players-in-rooms", s.maxPlayersInRooms, "players in rooms at once (0: no bound)")
      ->capture_default_str();
  // Compared with the connections open at that moment: with a limit of 100 and 100 open, the next
  // one gets HTTP 503.
  g->add_option("--rooms-max-connections", s.maxConnections, "open room connections (0: no bound)")
      ->capture_default_str();
  g->add_option("--rooms-joins-per-second", s.joinsPerSecond,
                "joins and creates admitted per second, sustained, before ServerBusy (0: no bound)")
      ->check(CLI::NonNegativeNumber)
      ->capture_default_str();
  g->add_option("--rooms-joins-burst", s.joinsBurst, "joins and creates admitted at once")
      ->check(CLI::NonNegativeNumber)
      ->capture_default_str();
  // This turn is taken last, after the connection limit and the load checks, so a newcomer refused
  // by those does not use one up.
  g->add_option("--rooms-upgrades-per-second", s.upgradesPerSecond,
                "connections admitted per second, sustained, before HTTP 503 (0: no bound)")
      ->check(CLI::NonNegativeNumber)
      ->capture_default_str();
  g->add_option("--rooms-upgrades-burst", s.upgradesBurst, "connections admitted at once")
      ->check(CLI::NonNegativeNumber)
      ->capture_default_str();
  g->add_option("--rooms-min-timeout-ms", s.minDisconnectTimeoutMs, "lowest disconnect time-out a client may ask")
      ->capture_default_str();
  g->add_option("--rooms-max-timeout-ms", s.maxDisconnectTimeoutMs, "highest disconnect time-out a client may ask")
      ->capture_default_str();
  g->add_option("--rooms-hello-timeout-ms", s.helloTimeoutMs, "time to send Hello after connecting")
      ->capture_default_str();
  g->add_option("--rooms-ping-interval-ms", s.pingIntervalMs, "ping interval suggested to clients")
      ->capture_default_str();
  g->add_option("--rooms-online-interval-ms", s.playersOnlineIntervalMs,
                "how often each connection is told a changed players-online count")
      ->capture_default_str();
  g->add_option("--rooms-time-origin", s.serverTimeOrigin, "server time at start, in milliseconds")
      ->capture_default_str();
}

}  // namespace server::rooms
