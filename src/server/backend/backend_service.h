// The backend API under /parse/: objects, queries, users and sessions, with
// the access rules, over one Storage. Handlers run on the server's I/O
// threads concurrently, except those that hash a password (sign-up, log-in,
// a user's own changes), which run on a small pool of their own; increments
// are answered from the pool that writes them (IncrementCombiner). The
// storage is thread-safe.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "server/backend/api_error.h"
#include "server/backend/credentials.h"
#include "server/backend/storage.h"
#include "server/backend/work_pool.h"
#include "server/http/router.h"

namespace server::backend {

struct BackendSettings {
  std::string appId = "quibbo";  // clients send it as X-Parse-Application-Id; empty accepts any
  int passwordIterations = kDefaultPasswordIterations;
  std::size_t batchLimit = 50;  // requests in one POST /parse/batch
  // The hot score steps a like may add to another's doodle (the remote
  // configuration's "HotDelta"); empty or unset: none.
  std::function<std::vector<std::int64_t>()> hotSteps;
  // Failed log-ins allowed per user name and per peer address in any sliding
  // window; 0 turns a limit off.
  int loginFailuresPerName = 10;
  int loginFailuresPerAddress = 100;
  std::chrono::seconds loginFailureWindow{300};
  // The hashing pool: its threads, and how many requests may wait for them
  // before more are refused with 155 (HTTP 429).
  // How long a session lasts after its log-in; later it is refused with 209.
  std::chrono::seconds sessionLifetime{365LL * 24 * 3600};
  int hashThreads = 2;
  int hashQueue = 64;
};

// The backend's threads besides the I/O threads: shut them down once the HTTP
// server has stopped and before the storage closes.
struct BackendPools {
  std::shared_ptr<WorkPool> hashing;     // password hashing
  std::shared_ptr<WorkPool> increments;  // the combined increments' writes
  void Shutdown() {
    hashing->Shutdown();
    increments->Shutdown();
  }
};

// Adds the /parse/ routes.
BackendPools Register(http::Router& router, std::shared_ptr<Storage> storage, BackendSettings settings);

// Gives the user of that name the moderator role (101 when there is no such user).
Status GrantModerator(Storage& storage, const std::string& username);

}  // namespace server::backend
