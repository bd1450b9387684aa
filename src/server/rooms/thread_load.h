// How much of a core the calling thread takes: the time it ran and the time it
// waited, runnable, for a core to run on. Their sum over wall time is near 1
// when the thread is never idle, whether it does all the work itself (a free
// core) or shares its core with another process (then it waits for half of
// it): the load gate's probes read it on each I/O thread.
// Reads the calling thread's own counters; call it on the thread measured.
#pragma once

#include <cstdint>
#include <optional>

namespace server::rooms {

struct ThreadTimes {
  std::int64_t thread = 0;  // the kernel's thread id, to tell readings of two threads apart
  std::int64_t runNs = 0;   // on a core
  std::int64_t waitNs = 0;  // runnable, waiting for a core (0 where the kernel does not tell)
};

// From /proc/thread-self/schedstat ("run-ns wait-ns timeslices"); where that
// is missing, the thread's CPU time from getrusage and no wait. Null only if
// neither can be read.
std::optional<ThreadTimes> ReadThreadTimes();

// What share of a stretch of wall time the thread ran, and waited runnable.
struct ThreadShares {
  double run = 0;
  double wait = 0;
};

// The shares between two readings; null when they are of different threads
// or no time passed.
std::optional<ThreadShares> SharesBetween(const ThreadTimes& before, const ThreadTimes& after, std::int64_t wallNs);

}  // namespace server::rooms
