// JSON answers shared by every HTTP route of quibbo-server: a body with the
// right content type, and errors in the {"code":N,"error":"text"} shape.
// Stateless; callable from any thread.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "server/http/router.h"

namespace server::http {

Response JsonResponse(boost::beast::http::status status, const nlohmann::json& body);
// The same for a body that is JSON text already.
Response JsonTextResponse(boost::beast::http::status status, std::string body);
Response JsonError(boost::beast::http::status status, int code, std::string_view text);

}  // namespace server::http
