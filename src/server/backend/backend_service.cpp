/*
 * Serves the paths under "/parse/": Register installs a body decoder and one asynchronous handler,
 * which checks the application id and then picks one of three ways. A batch goes to BatchRoute, a
 * request that may hash a password becomes a job on a bounded pool, and the rest run on the
 * calling thread. The last two wrap the request in a BackendCall, and Route picks the resource's
 * function from the path segments. Settings and storage are shared by all calls, so they must
 * outlive any queued job.
 */
#include "server/backend/backend_service.h"

#include "net/backend/iso_time.h"
#include "net/json_parse.h"
#include "server/backend/backend_call.h"
#include "server/backend/body_convention.h"
#include "server/backend/names.h"
#include "server/http/access_log.h"
#include "server/http/json_response.h"
#include "server/http/url_query.h"

namespace server::backend {

using nlohmann::json;
namespace beast_http = boost::beast::http;

// The call keeps references to all three arguments, so they must outlive it; only the query string
// is copied out, into params.
BackendCall::BackendCall(Storage& s, const BackendSettings& settingsIn, const http::Request& req)
    : storage(s), settings(settingsIn), request(req), params(http::ParseQueryString(req.target())) {}

// An empty body counts as an empty object. An integer out of range is tested before the general
// parse check, so the client gets 111 with the key's name instead of a bare 107.
Result<json> BackendCall::Body() const {
  if (request.body().empty()) return json::object();
  auto parsed = net::ParseJsonExact(request.body());
  // A plain parse would store such an integer as a double, silently.
  if (parsed.fault == net::ParsedJson::Fault::IntegerOutOfRange) {
    return Fail(kIncorrectType, (parsed.key.empty() ? "a value" : parsed.key) + ": " + parsed.message);
  }
  if (!parsed.Ok()) return Fail(kInvalidJson, "invalid JSON");
  if (!parsed.value.is_object()) return Fail(kInvalidJson, "the body must be a JSON object");
  return std::move(parsed.value);
}

std::string BackendCall::Token() const {
  auto it = request.find("X-Parse-Session-Token");
  return it == request.end() ? "" : std::string(it->value());
}

RuleContext BackendCall::Rules() const { return RuleContext{settings.hotSteps}; }

// Each call asks storage again, by the token's digest rather than the token itself, so a handler
// that needs the user twice should keep the result. A missing header and an empty one both end as
// 206.
Result<Actor> BackendCall::SignedIn() {
  std::string token = Token();
  if (token.empty()) return Fail(kSessionMissing, "a session token is required");
  auto session = storage.SessionWithRoles(TokenDigest(token));
  if (!session) return session.Error();
  auto lifetime = std::chrono::duration_cast<std::chrono::milliseconds>(settings.sessionLifetime).count();
  // Age runs from the session's creation, and the limit itself is already too old: with a lifetime
  // of 3,600,000 ms, an age of 3,599,999 passes and 3,600,000 is refused.
  if (net::backend::NowMillis() - session->createdAt >= lifetime)
    return Fail(kInvalidSessionToken, "session expired");
  Actor actor{std::move(session->userId), false};
  for (const auto& role : session->roles) actor.moderator = actor.moderator || role == "moderator";
  return actor;
}

http::Response Answer(unsigned status, const json& body) {
  return http::JsonResponse(static_cast<beast_http::status>(status), body);
}

http::Response AnswerError(const ApiError& error) {
  return http::JsonError(static_cast<beast_http::status>(HttpStatusFor(error.code)), error.code, error.message);
}

http::Response AnswerLimitExceeded(std::chrono::steady_clock::duration wait) {
  auto res = AnswerError(Fail(kRequestLimitExceeded, "request limit exceeded"));
  // Rounding up keeps the client from returning early: 1.2 s becomes 2. A wait of zero or less is
  // sent as 1.
  auto seconds = std::chrono::ceil<std::chrono::seconds>(wait).count();
  res.set(beast_http::field::retry_after, std::to_string(seconds < 1 ? 1 : seconds));
  return res;
}

namespace {

// "/parse/classes/Doodle/abc" -> {"classes", "Doodle", "abc"}; percent-escapes decoded.
std::vector<std::string> Segments(std::string_view path) {
  // The path must be at least as long as the prefix, or substr throws. Empty parts are dropped, so
  // doubled and trailing slashes do not count. Decoding after the split keeps an escaped slash
  // inside its segment: "a%2Fb" is one segment, "a/b".
  std::vector<std::string> out;
  std::string_view rest = path.substr(std::string_view("/parse/").size());
  while (!rest.empty()) {
    auto slash = rest.find('/');
    std::string_view part = rest.substr(0, slash);
    if (!part.empty()) out.push_back(http::PercentDecode(part));
    if (slash == std::string_view::npos) break;
    rest = rest.substr(slash + 1);
  }
  return out;
}

// An empty configured id turns the check off.
bool AppIdMatches(const http::Request& req, const std::string& appId) {
  if (appId.empty()) return true;
  auto it = req.find("X-Parse-Application-Id");
  return it != req.end() && it->value() == appId;
}

// The answer, or none when the route took `call.reply` to answer later.
std::optional<http::Response> Route(BackendCall& call) {
  auto segments = Segments(http::PathOf(call.request.target()));
  if (segments.empty()) return AnswerError(Fail(kInvalidClassName, "no resource named"));
  const std::string& resource = segments[0];
  if (resource == "classes" && (segments.size() == 2 || segments.size() == 3)) {
    return ClassRoutes(call, segments[1], segments.size() == 3 ? segments[2] : "");
  }
  if (resource == "users" && segments.size() <= 2) return UserRoutes(call, segments.size() == 2 ? segments[1] : "");
  if (resource == "login" && segments.size() == 1) return LoginRoute(call);
  if (resource == "logout" && segments.size() == 1) return LogoutRoute(call);
  // Wrong segment counts end here too, such as "classes" with no class name. The status is given
  // directly because HttpStatusFor would turn code 404 into 400.
  return http::JsonError(beast_http::status::not_found, 404, "no such route");
}

bool IsBatch(const http::Request& req) { return http::PathOf(req.target()) == "/parse/batch"; }

// Requests that may hash a password: sign-up, log-in and a user's own changes.
bool HashesPassword(const http::Request& req) {
  // The prefix covers both "/parse/users" and "/parse/users/abc"; reading a user hashes nothing
  // and stays off the pool.
  std::string_view path = http::PathOf(req.target());
  if (path == "/parse/login") return true;
  return path.substr(0, std::string_view("/parse/users").size()) == "/parse/users" &&
         (req.method() == beast_http::verb::post || req.method() == beast_http::verb::put);
}

}  // namespace

BackendPools Register(http::Router& router, std::shared_ptr<Storage> storage, BackendSettings settings) {
  // Shared because a BackendCall only refers to the settings, and a job may still be queued after
  // the handler has returned.
  auto shared = std::make_shared<BackendSettings>(std::move(settings));
  router.AddDecoder("/parse/", [](http::Request& req) -> std::optional<http::Response> {
    if (auto decoded = DecodeBodyConvention(req); !decoded) return AnswerError(decoded.Error());
    ApplyPathAliases(req);
    return std::nullopt;
  });
  auto pool = std::make_shared<WorkPool>(shared->hashThreads, static_cast<std::size_t>(shared->hashQueue));
  auto logins = std::make_shared<LoginLimiter>(shared->loginFailuresPerName, shared->loginFailuresPerAddress,
                                               shared->loginFailureWindow);
  // Writers for the increments of as many records at once (PostgreSQL writes
  // them in parallel, SQLite one after the other); more records waiting than
  // the queue holds are written on the I/O thread that brings one.
  auto incrementWriters = std::make_shared<WorkPool>(4, 4096);
  auto increments = std::make_shared<IncrementCombiner>(*storage, incrementWriters);
  // The handler does not keep the hashing pool alive: once the holders of the returned
  // BackendPools let go, lock() fails and such requests are answered with 429.
  std::weak_ptr<WorkPool> weakPool = pool;
  // The router outlives its handlers: it is built before and destroyed after the server runs.
  const http::Router& routes = router;
  router.AddAsync("/parse/", [storage, shared, logins, increments, weakPool,
                              &routes](const http::Request& req, const http::RequestContext& context,
                                       http::Reply reply) {
    if (!AppIdMatches(req, shared->appId)) {
      return reply(http::JsonError(beast_http::status::forbidden, kOperationForbidden, "unauthorized"));
    }
    std::string peer = context.remote.address().to_string();
    // A batch's requests go through this same handler, each on its own.
    if (IsBatch(req)) {
      BackendCall call(*storage, *shared, req);
      return BatchRoute(call, routes, context, shared->batchLimit, std::move(reply));
    }
    if (!HashesPassword(req)) {
      BackendCall call(*storage, *shared, req);
      call.peer = std::move(peer);
      call.increments = increments.get();
      // From here the answer must go through call.reply, as the local one has been moved from. The
      // call itself ends with this block, so a route that answers later must not hold on to it.
      call.reply = std::move(reply);
      if (auto answer = Route(call)) call.reply(std::move(*answer));
      return;
    }
    // The request is copied, since the handler's reference need not last until the job runs. The
    // reply is copied rather than moved because the handler still needs it if the pool refuses the
    // job.
    auto job = [storage, shared, logins, req, peer, reply]() mutable {
      BackendCall call(*storage, *shared, req);
      call.peer = std::move(peer);
      call.logins = logins.get();
      reply(*Route(call));  // no reply to take: answered here
    };
    auto pool = weakPool.lock();
    if (!pool || !pool->Submit(std::move(job))) reply(AnswerLimitExceeded(std::chrono::seconds(1)));
  });
  return BackendPools{pool, incrementWriters};
}

// The role must be spelled as SignedIn compares it. A failed lookup of the name returns its error
// and grants nothing.
Status GrantModerator(Storage& storage, const std::string& username) {
  auto credentials = storage.FindCredentials(username);
  if (!credentials) return credentials.Error();
  return storage.GrantRole(credentials->userId, "moderator");
}

}  // namespace server::backend
