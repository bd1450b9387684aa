// Admission under load: whether the room service takes a new connection or a
// new player into a room now. Past what the server carries it refuses newcomers
// (ServerBusy for joins, HTTP 503 for upgrades) instead of letting every room
// slow down and output pile up in memory. The signals:
//   - seats: players in rooms, bounded by maxPlayersInRooms (0: no bound);
//   - saturation: a probe on each I/O executor every 100 ms reads how much of
//     its core the I/O thread took, running or waiting runnable for a core
//     (thread_load.h), counted while it waits for the core at least a tenth
//     of the time (it shares the core with others); the door closes at
//     maxBusyPercent and opens again only once the share is down to
//     busyReopenPercent (BusyDoor). It sees a loop that is never idle even
//     while each of its turns is short, which is how a server sharing its
//     core falls behind: the backlog builds in the kernel's socket buffers,
//     not in the loop's timers. Joins it refuses are answered after a random
//     wait (RefusalDelay, as every refused join), and connections are still
//     taken;
//   - lag: the same probe; a loop counts as behind while each of the last few
//     probes woke later than maxLagMs (a single stall, a page fault or a
//     descheduled process, does not shed);
//   - queued output across all sessions, bounded by maxQueuedTotal;
//   - the rate of newcomers: joins and upgrades each take a token from a
//     bucket (joinsPerSecond, upgradesPerSecond), so that a ramp cannot seat
//     more players than the server takes on before the lag signal shows.
// Thread-safe: atomics, and probes that run on the executors they were given.
#pragma once

#include <array>
#include <atomic>
#include <boost/asio/any_io_executor.hpp>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "server/rooms/rate_limiter.h"
#include "server/rooms/room_settings.h"

namespace server::rooms {

// The saturation signal of one I/O thread, with hysteresis so that admission
// does not flap: closes once the busy share of the last kCloseReadings probe
// intervals (300 ms) averages at least closeAt, opens once that of the
// kOpenReadings (1 s) since it closed averages at most openAt. The longer look before opening
// lets the refused newcomers' own cost fade out of the readings. Shares are
// fractions of one core (1.0: never idle). Used on its probe's thread only.
class BusyDoor {
 public:
  static constexpr int kCloseReadings = 3;
  static constexpr int kOpenReadings = 10;

  BusyDoor(double closeAt, double openAt) : closeAt_(closeAt), openAt_(openAt) {}
  // One probe interval's busy share; returns whether the door is now closed.
  bool Add(double share);
  bool Closed() const { return closed_; }

 private:
  double Mean(int last) const;  // of the last `last` readings (as many as there are)

  const double closeAt_;
  const double openAt_;
  std::array<double, kOpenReadings> readings_{};
  int count_ = 0;        // readings so far, up to kOpenReadings
  int next_ = 0;         // where the next reading goes
  int sinceClosed_ = 0;  // readings since the door closed: it opens on a whole second of them
  bool closed_ = false;
};

class LoadGate {
 public:
  explicit LoadGate(const RoomSettings& settings);
  ~LoadGate();

  // Starts a load probe on `executor` (one per I/O context).
  void AddProbe(const boost::asio::any_io_executor& executor);
  // Ends the probes (each within 100 ms, on its own thread), so that the I/O
  // threads can run out of work at shutdown. Safe after an I/O context is gone.
  void StopProbes();

  // Why newcomers are turned away now, or null while they are welcome.
  const char* Busy() const;
  // Why joins are turned away while connections are still taken: a saturated
  // I/O thread, or null. A connection refused at its upgrade comes back with
  // a new handshake, which costs the thread about what a whole join does; one
  // refused at its join stays and asks again with one small message.
  const char* Saturated() const;
  // How long to hold a refused join before answering: at random, so that
  // clients that ask again at once come back spread out and less often instead
  // of in one burst a second, which the rooms in would feel.
  static std::chrono::milliseconds RefusalDelay();
  // A place in a room for one player; false when maxPlayersInRooms are seated.
  bool TakeSeat();
  void ReleaseSeat();
  // A newcomer's turn under the rate bounds; false while joins (or upgrades)
  // come faster than joinsPerSecond (upgradesPerSecond) allows.
  bool TakeJoinTurn();
  bool TakeUpgradeTurn();
  // Output waiting in the sessions' queues, added when queued and taken off
  // when written or dropped.
  void AddQueued(std::int64_t bytes) { queued_.fetch_add(bytes, std::memory_order_relaxed); }
  bool OverQueueBudget() const;

  // What one lag probe reports (load_gate.cpp).
  struct Signal;

 private:
  const RoomSettings& settings_;
  std::atomic<std::int64_t> seats_{0};
  std::atomic<std::int64_t> queued_{0};
  mutable std::mutex probesMutex_;  // taken per join or upgrade, never per message
  std::vector<std::shared_ptr<Signal>> probes_;
  std::mutex turnsMutex_;  // taken per admitted join or upgrade
  RateLimiter joinTurns_;
  RateLimiter upgradeTurns_;
};

}  // namespace server::rooms
