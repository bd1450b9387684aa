#include "server/http/cross_origin.h"

#include <algorithm>

namespace server::http {

namespace beast_http = boost::beast::http;

namespace {

// What the game's client and the client SDK send; the SDK's text/plain bodies
// need no preflight at all, the game's JSON bodies and X-Parse-* headers do.
constexpr const char* kAllowedHeaders =
    "Content-Type, X-Parse-Application-Id, X-Parse-Session-Token, X-Parse-Installation-Id, "
    "X-Parse-Client-Version, X-Parse-Javascript-Key, X-Parse-Request-Id, X-Requested-With";
constexpr const char* kAllowedMethods = "GET, POST, PUT, DELETE, OPTIONS";

}  // namespace

CrossOrigin::CrossOrigin(std::vector<std::string> origins) : origins_(std::move(origins)) {
  any_ = std::find(origins_.begin(), origins_.end(), "*") != origins_.end();
}

bool CrossOrigin::Allows(std::string_view origin) const {
  if (origin.empty()) return false;
  return any_ || std::find(origins_.begin(), origins_.end(), origin) != origins_.end();
}

std::optional<Response> CrossOrigin::Preflight(const Request& req) const {
  if (req.method() != beast_http::verb::options) return std::nullopt;
  auto origin = req.find(beast_http::field::origin);
  if (origin == req.end() || req.find(beast_http::field::access_control_request_method) == req.end()) {
    return std::nullopt;
  }
  if (!Allows(origin->value())) return std::nullopt;
  Response res{beast_http::status::no_content, 11};
  res.set(beast_http::field::access_control_allow_methods, kAllowedMethods);
  res.set(beast_http::field::access_control_allow_headers, kAllowedHeaders);
  res.set(beast_http::field::access_control_max_age, "86400");
  AddHeaders(origin->value(), res);
  return res;
}

void CrossOrigin::AddHeaders(std::string_view origin, Response& res) const {
  if (!Allows(origin)) return;
  res.set(beast_http::field::access_control_allow_origin, any_ ? std::string_view("*") : origin);
  // The answer differs by origin, so caches must keep them apart.
  if (!any_) res.set(beast_http::field::vary, "Origin");
}

}  // namespace server::http
