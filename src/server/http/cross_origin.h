// Cross-origin requests from web pages on the origins an operator allows
// (an operator's dashboard, a web gallery): OPTIONS preflights from them are
// answered, and every answer to them names the origin. Requests from any other
// origin, and every request when no origin is allowed (the default), are served
// exactly as without this unit. Immutable after construction; thread-safe.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/http/router.h"

namespace server::http {

class CrossOrigin {
 public:
  CrossOrigin() = default;
  // Origins as browsers send them ("https://dash.example.org"); "*" allows any.
  explicit CrossOrigin(std::vector<std::string> origins);

  // 204 with the allowed methods and headers for a preflight (OPTIONS with
  // Origin and Access-Control-Request-Method) from an allowed origin; nothing
  // for any other request, which is then routed as usual.
  std::optional<Response> Preflight(const Request& req) const;

  // Adds Access-Control-Allow-Origin to the answer to a request that came from
  // `origin` (the request's Origin header, empty when it had none), if allowed.
  void AddHeaders(std::string_view origin, Response& res) const;

 private:
  bool Allows(std::string_view origin) const;

  std::vector<std::string> origins_;
  bool any_ = false;
};

}  // namespace server::http
