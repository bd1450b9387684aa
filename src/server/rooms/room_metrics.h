// Counters of the room service: connections, rooms, messages in and out,
// refused writes, bad messages and disconnects by cause. Each service keeps its
// own values (tests read them) and adds every change to the process's metrics
// registry as well, which /metrics shows ("quibbo_rooms_..." series).
// Thread-safe: every value is atomic, bumped from any I/O thread.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "net/rooms/codes.h"
#include "server/metrics.h"

namespace server::rooms {

class RoomCounter {
 public:
  explicit RoomCounter(CounterSeries* global = nullptr) : global_(global) {}
  void Add(std::uint64_t by = 1) {
    value_.Add(by);
    if (global_) global_->Inc(by);
  }
  std::uint64_t Value() const { return value_.Sum(); }

 private:
  ShardedCount value_;  // bumped per frame from every I/O thread
  CounterSeries* global_;
};

class RoomGauge {
 public:
  explicit RoomGauge(GaugeSeries* global = nullptr) : global_(global) {}
  // Returns the value after the change.
  std::int64_t Add(std::int64_t by) {
    if (global_) global_->Add(by);
    return value_.fetch_add(by, std::memory_order_relaxed) + by;
  }
  std::int64_t Value() const { return value_.load(std::memory_order_relaxed); }

 private:
  std::atomic<std::int64_t> value_{0};
  GaugeSeries* global_;
};

struct RoomMetrics {
  RoomMetrics();

  RoomGauge connections;  // open WebSocket sessions
  RoomCounter connectionsTotal;
  RoomGauge playersOnline;  // sessions past their Hello
  RoomGauge rooms;
  RoomCounter roomsCreated;
  RoomCounter messagesIn;
  RoomCounter messagesOut;
  RoomCounter bytesIn;
  RoomCounter bytesOut;
  RoomCounter refusedWrites;  // property and open-flag writes refused with an error
  RoomCounter badMessages;
  RoomCounter busyRefusals;   // joins refused with ServerBusy, upgrades with HTTP 503
  RoomCounter sessionsMoved;  // players moved to their room's I/O thread

  void CountDisconnect(net::rooms::DisconnectCause cause);
  std::uint64_t Disconnects(net::rooms::DisconnectCause cause) const;

 private:
  // By cause number: the causes the server sends, and ConnectionLost for a
  // peer that went away without a word; other numbers are never counted.
  static constexpr std::size_t kCauses = 128;
  std::array<RoomCounter*, kCauses> byCause_{};
  std::array<std::unique_ptr<RoomCounter>, kCauses> owned_;
};

}  // namespace server::rooms
