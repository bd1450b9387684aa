// One request to the backend as its routes see it: the storage, the settings,
// the decoded body and query string, and the signed-in user (looked up from
// the session token on first use). Used by one handler on one thread.
#pragma once

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "server/backend/access_rules.h"
#include "server/backend/api_error.h"
#include "server/backend/backend_service.h"
#include "server/backend/increment_combiner.h"
#include "server/backend/login_limiter.h"
#include "server/http/router.h"

namespace server::backend {

class BackendCall {
 public:
  BackendCall(Storage& storage, const BackendSettings& settings, const http::Request& request);

  Storage& storage;
  const BackendSettings& settings;
  const http::Request& request;
  std::map<std::string, std::string> params;
  std::string peer;                // the client's address
  LoginLimiter* logins = nullptr;  // failed log-ins; null: no limit
  // Combines concurrent increments of one record; null: each is written alone.
  IncrementCombiner* increments = nullptr;
  // Answers the request; a route that returns no answer has taken it, to
  // answer later from another thread. Empty: every route answers at once.
  http::Reply reply;

  // The body as a JSON object; 107 when it is not one.
  Result<nlohmann::json> Body() const;
  // The session's user (with roles); 206 without a token, 209 for an unknown one.
  Result<Actor> SignedIn();
  std::string Token() const;
  // What the access rules need from the rest of the server.
  RuleContext Rules() const;
};

http::Response Answer(unsigned status, const nlohmann::json& body);
http::Response AnswerError(const ApiError& error);
// 155 with HTTP 429 and Retry-After: come back in `wait`.
http::Response AnswerLimitExceeded(std::chrono::steady_clock::duration wait);

// The routes, by resource; `rest` is the path after the resource's name. A
// class route answers later (no answer here) only when `call.reply` is set.
std::optional<http::Response> ClassRoutes(BackendCall& call, const std::string& className,
                                          const std::string& objectId);
http::Response UserRoutes(BackendCall& call, const std::string& userId);
http::Response LoginRoute(BackendCall& call);
http::Response LogoutRoute(BackendCall& call);
// Several requests in one, each routed through `router` as if sent alone, one
// after the other; 107 for more than `maxRequests` of them (batch_route.cpp has
// the format). Answers through `reply`, maybe later and from another thread.
void BatchRoute(BackendCall& call, const http::Router& router, const http::RequestContext& context,
                std::size_t maxRequests, http::Reply reply);

}  // namespace server::backend
