#include "server/backend/backend_service.h"

#include "server/backend/backend_call.h"
#include "server/backend/body_convention.h"
#include "server/backend/names.h"
#include "server/http/access_log.h"
#include "server/http/json_response.h"
#include "server/http/url_query.h"

namespace server::backend {

using nlohmann::json;
namespace beast_http = boost::beast::http;

BackendCall::BackendCall(Storage& s, const BackendSettings& settingsIn, const http::Request& req)
    : storage(s), settings(settingsIn), request(req), params(http::ParseQueryString(req.target())) {}

Result<json> BackendCall::Body() const {
  if (request.body().empty()) return json::object();
  json body = json::parse(request.body(), nullptr, false);
  if (body.is_discarded()) return Fail(kInvalidJson, "invalid JSON");
  if (!body.is_object()) return Fail(kInvalidJson, "the body must be a JSON object");
  return body;
}

std::string BackendCall::Token() const {
  auto it = request.find("X-Parse-Session-Token");
  return it == request.end() ? "" : std::string(it->value());
}

Result<Actor> BackendCall::SignedIn() {
  std::string token = Token();
  if (token.empty()) return Fail(kSessionMissing, "a session token is required");
  auto session = storage.SessionWithRoles(TokenDigest(token));
  if (!session) return session.Error();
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

namespace {

// "/parse/classes/Doodle/abc" -> {"classes", "Doodle", "abc"}; percent-escapes decoded.
std::vector<std::string> Segments(std::string_view path) {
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

bool AppIdMatches(const http::Request& req, const std::string& appId) {
  if (appId.empty()) return true;
  auto it = req.find("X-Parse-Application-Id");
  return it != req.end() && it->value() == appId;
}

http::Response Route(BackendCall& call) {
  auto segments = Segments(http::PathOf(call.request.target()));
  if (segments.empty()) return AnswerError(Fail(kInvalidClassName, "no resource named"));
  const std::string& resource = segments[0];
  if (resource == "classes" && (segments.size() == 2 || segments.size() == 3)) {
    return ClassRoutes(call, segments[1], segments.size() == 3 ? segments[2] : "");
  }
  if (resource == "users" && segments.size() <= 2) return UserRoutes(call, segments.size() == 2 ? segments[1] : "");
  if (resource == "login" && segments.size() == 1) return LoginRoute(call);
  if (resource == "logout" && segments.size() == 1) return LogoutRoute(call);
  if (resource == "batch" && segments.size() == 1 && call.router != nullptr) {
    return BatchRoute(call, *call.router, call.settings.batchLimit);
  }
  return http::JsonError(beast_http::status::not_found, 404, "no such route");
}

}  // namespace

void Register(http::Router& router, std::shared_ptr<Storage> storage, BackendSettings settings) {
  auto shared = std::make_shared<BackendSettings>(std::move(settings));
  router.AddDecoder("/parse/", [](http::Request& req) -> std::optional<http::Response> {
    if (auto decoded = DecodeBodyConvention(req); !decoded) return AnswerError(decoded.Error());
    ApplyPathAliases(req);
    return std::nullopt;
  });
  // The router outlives its handlers: it is built before and destroyed after the server runs.
  router.Add("/parse/", [storage, shared, &router](const http::Request& req, const http::RequestContext& context) {
    if (!AppIdMatches(req, shared->appId)) {
      return http::JsonError(beast_http::status::forbidden, kOperationForbidden, "unauthorized");
    }
    BackendCall call(*storage, *shared, req);
    call.context = context;
    call.router = &router;
    return Route(call);
  });
}

Status GrantModerator(Storage& storage, const std::string& username) {
  auto credentials = storage.FindCredentials(username);
  if (!credentials) return credentials.Error();
  return storage.GrantRole(credentials->userId, "moderator");
}

}  // namespace server::backend
