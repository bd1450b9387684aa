#include "server/http/json_response.h"

namespace server::http {

namespace beast_http = boost::beast::http;

Response JsonResponse(beast_http::status status, const nlohmann::json& body) {
  // Replacement instead of throwing: stored strings may hold bytes that are not UTF-8.
  return JsonTextResponse(status, body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

Response JsonTextResponse(beast_http::status status, std::string body) {
  Response res{status, 11};
  res.set(beast_http::field::content_type, "application/json; charset=utf-8");
  res.body() = std::move(body);
  return res;
}

Response JsonError(beast_http::status status, int code, std::string_view text) {
  return JsonResponse(status, {{"code", code}, {"error", text}});
}

}  // namespace server::http
