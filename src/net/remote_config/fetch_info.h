// What the remote configuration client reports about its dependencies and its
// last fetch, in the shape the game's configuration code reads. Plain values.
#pragma once

#include <chrono>
#include <string>

namespace net::remote_config {

using Clock = std::chrono::system_clock;

enum class DependencyStatus {
  Available,
  UnavailableInvalid,     // the configured server address is not valid
  UnavailablePermission,  // the cache folder cannot be written
  UnavailableOther,       // not checked yet
};
const char* DependencyStatusName(DependencyStatus status);

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { None, Throttled, Error, Other };

struct FetchInfo {
  LastFetchStatus status = LastFetchStatus::Failure;
  FetchFailureReason failureReason = FetchFailureReason::Other;  // Other until the first fetch ends
  Clock::time_point throttledEndTime{};                          // until when the server refuses fetches
  Clock::time_point fetchTime{};                                 // the last successful fetch; epoch when none
  std::string error;                                             // details of the last failure, for logs
};

// How an asynchronous fetch ended: it ran to an answer (see FetchInfo for which),
// or it could not run at all.
enum class TaskState { Completed, Cancelled, Faulted };

}  // namespace net::remote_config
