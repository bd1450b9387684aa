// The backend API under /parse/: objects, queries, users and sessions, with
// the access rules, over one Storage. Handlers run on the server's I/O
// threads concurrently; the storage is thread-safe.
#pragma once

#include <memory>
#include <string>

#include "server/backend/api_error.h"
#include "server/backend/credentials.h"
#include "server/backend/storage.h"
#include "server/http/router.h"

namespace server::backend {

struct BackendSettings {
  std::string appId = "quibbo";  // clients send it as X-Parse-Application-Id; empty accepts any
  int passwordIterations = kDefaultPasswordIterations;
  std::size_t batchLimit = 50;  // requests in one POST /parse/batch
};

void Register(http::Router& router, std::shared_ptr<Storage> storage, BackendSettings settings);

// Gives the user of that name the moderator role (101 when there is no such user).
Status GrantModerator(Storage& storage, const std::string& username);

}  // namespace server::backend
