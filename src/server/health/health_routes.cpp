/*
 * Serves two read-only endpoints, one with a fixed status and the version as JSON, the other with
 * the metrics registry rendered as text at the time of the request. Each handler checks the path
 * first and the method second, so an unknown path gives 404 whatever the method.
 */
#include "server/health/health_routes.h"

#include "server/http/access_log.h"
#include "server/http/json_response.h"
#include "server/metrics.h"

namespace server::health {

namespace beast_http = boost::beast::http;

namespace {

bool IsRead(const http::Request& req) {
  return req.method() == beast_http::verb::get || req.method() == beast_http::verb::head;
}

http::Response Healthz(const http::Request& req, const http::RequestContext&) {
  // The query string is ignored, but a longer path such as "/healthz/x" is refused.
  if (http::PathOf(req.target()) != "/healthz")
    return http::JsonError(beast_http::status::not_found, 404, "no such route");
  if (!IsRead(req)) return http::JsonError(beast_http::status::method_not_allowed, 405, "method not allowed");
  return http::JsonResponse(beast_http::status::ok, {{"status", "ok"}, {"version", QUIBBO_VERSION}});
}

http::Response MetricsText(const http::Request& req, const http::RequestContext&) {
  if (http::PathOf(req.target()) != "/metrics")
    return http::JsonError(beast_http::status::not_found, 404, "no such route");
  if (!IsRead(req)) return http::JsonError(beast_http::status::method_not_allowed, 405, "method not allowed");
  // Beast writes HTTP versions as major times ten plus minor, so 11 is HTTP/1.1.
  http::Response res{beast_http::status::ok, 11};
  res.set(beast_http::field::content_type, "text/plain; version=0.0.4; charset=utf-8");
  res.body() = Metrics().RenderText();
  return res;
}

}  // namespace

void Register(http::Router& router) {
  router.Add("/healthz", Healthz);
  router.Add("/metrics", MetricsText);
}

}  // namespace server::health
