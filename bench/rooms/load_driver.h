// The room-service load driver: N rooms of four real room clients with
// match-like traffic (the drawer publishes a 53-word stroke line every 500 ms,
// the guessers set their finish state once per turn, every client pings), and
// the time from each line write until its broadcast has reached all four
// clients of the room, the writer included.
// Run() drives everything from its own threads; call it from one thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

namespace bench {

struct LoadConfig {
  std::uint16_t port = 0;
  int rooms = 100;
  int firstRoom = 0;       // rooms are named r<firstRoom>.. (several driver processes share one server)
  int networkThreads = 4;  // client-side Asio threads
  int dispatchers = 4;     // client-side threads that run Dispatch and the game-like traffic
  bool traffic = true;     // false: connect, join and stay idle (memory runs)
  std::chrono::milliseconds lineInterval{500};
  std::chrono::milliseconds turnLength{60000};  // the drawer clears its lines at each turn
  std::chrono::milliseconds warmup{3000};
  std::chrono::milliseconds measure{30000};
};

struct LoadResult {
  int clientsJoined = 0;
  int clientsLost = 0;              // disconnected during the run
  int refusals = 0;                 // joins refused ServerBusy and failed connects (a 503), then retried
  std::uint64_t linesMeasured = 0;  // writes seen by all four clients within the window
  std::uint64_t linesIncomplete = 0;
  std::vector<double> latenciesMs;  // sorted
  // How late the clients' 5 ms traffic ticks ran in the window, sorted: the
  // driver's own delay (its load and the machine's), part of every latency.
  std::vector<double> tickLagsMs;
  double Percentile(double p) const { return Percentile(latenciesMs, p); }
  static double Percentile(const std::vector<double>& sorted, double p);
};

// Connects everything, runs warm-up and measurement, disconnects. `onJoined`
// runs once every client is in its room (memory runs measure there).
LoadResult RunLoad(const LoadConfig& config, const std::function<void()>& onJoined = {});

}  // namespace bench
