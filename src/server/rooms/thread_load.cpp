/*
 * Takes the calling thread's cumulative run and wait counters from the kernel and turns the
 * difference between two such readings into fractions of wall time.
 */
#include "server/rooms/thread_load.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>

namespace server::rooms {

namespace {

std::optional<ThreadTimes> FromSchedstat() {
  int fd = ::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  char text[96];
  // One byte stays free for the terminator that sscanf needs, since read adds none.
  ssize_t n = ::read(fd, text, sizeof text - 1);
  ::close(fd);
  if (n <= 0) return std::nullopt;
  text[n] = '\0';
  long long run = 0, wait = 0;
  if (std::sscanf(text, "%lld %lld", &run, &wait) != 2) return std::nullopt;
  // The thread id stays 0 here; ReadThreadTimes fills it in for either source.
  return ThreadTimes{0, run, wait};
}

std::optional<ThreadTimes> FromRusage() {
  rusage usage{};
  if (::getrusage(RUSAGE_THREAD, &usage) != 0) return std::nullopt;
  auto ns = [](const timeval& t) {
    // Seconds and microseconds both become nanoseconds: 2 s and 500 us give 2'000'500'000.
    return std::int64_t{t.tv_sec} * 1'000'000'000 + std::int64_t{t.tv_usec} * 1000;
  };
  return ThreadTimes{0, ns(usage.ru_utime) + ns(usage.ru_stime), 0};
}

}  // namespace

std::optional<ThreadTimes> ReadThreadTimes() {
  std::optional<ThreadTimes> times = FromSchedstat();
  if (!times) times = FromRusage();
  if (times) times->thread = static_cast<std::int64_t>(::syscall(SYS_gettid));
  return times;
}

std::optional<ThreadShares> SharesBetween(const ThreadTimes& before, const ThreadTimes& after,
                                          std::int64_t wallNs) {
  if (before.thread != after.thread || wallNs <= 0) return std::nullopt;
  auto wall = static_cast<double>(wallNs);
  // With wallNs at 1'000'000'000, a run counter that grew by 300'000'000 gives a run share of 0.3.
  return ThreadShares{static_cast<double>(after.runNs - before.runNs) / wall,
                      static_cast<double>(after.waitNs - before.waitNs) / wall};
}

}  // namespace server::rooms
