// The client SDK's request-body convention, turned into the equivalent header
// request before the backend routes it. The SDK sends every request as a POST
// with Content-Type text/plain (which a browser sends without a preflight) and
// a JSON object body:
//
//   {"_method": "GET" | "POST" | "PUT" | "DELETE"     absent: POST
//    "_ApplicationId": ..      -> X-Parse-Application-Id
//    "_SessionToken": ..       -> X-Parse-Session-Token
//    "_InstallationId": ..     -> X-Parse-Installation-Id
//    "_ClientVersion": ..      -> X-Parse-Client-Version
//    "_JavaScriptKey": ..      -> X-Parse-Javascript-Key
//    "_MasterKey": ..          -> X-Parse-Master-Key (grants nothing, as the header does not)
//    "_MaintenanceKey": ..     -> X-Parse-Maintenance-Key (the same)
//    "_context", "_RevocableSession"                  dropped: every session is revocable
//    ...the request's own fields}
//
// The request's own fields become the JSON body of a POST or PUT and the query
// string of a GET (`where` as JSON text, `limit` 10 as "10"); a DELETE has none.
// Every other request passes unchanged. An application id or session token in
// both a header and the body must agree. Stateless; thread-safe.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "server/backend/api_error.h"
#include "server/http/router.h"

namespace server::backend {

// Rewrites `req` in place when it uses the convention. Failures, leaving `req`
// as it was: 107 a body that is not a JSON object or a credential that is not
// text, 405 an unknown `_method`, 119 an application id and 209 a session
// token that differ between header and body.
Status DecodeBodyConvention(http::Request& req);

// `target` with each field of `fields` appended as a query parameter, as a GET
// in this convention or in a batch carries its query.
std::string WithQuery(std::string_view target, const nlohmann::json& fields);

// Backend paths the client SDK spells differently: /parse/classes/_User/ID is
// /parse/users/ID. Rewrites `req`'s target in place.
void ApplyPathAliases(http::Request& req);

}  // namespace server::backend
