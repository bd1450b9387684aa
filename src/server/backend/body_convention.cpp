/*
 * A text/plain POST is unpacked in two passes over its JSON body. The first pass only checks the
 * method and the header fields, the second moves those fields into real headers. Whatever is left
 * becomes a query string for GET, a JSON body for POST or PUT, and nothing for DELETE. WithQuery
 * and ApplyPathAliases do their rewriting independently of that decoding, so other callers can use
 * them on ordinary requests. No state is kept between calls.
 */
#include "server/backend/body_convention.h"

#include <nlohmann/json.hpp>

#include "net/json_parse.h"
#include "server/http/url_query.h"

namespace server::backend {

using nlohmann::json;
namespace beast_http = boost::beast::http;

namespace {

// One body field and the header it turns into. A non-zero conflictCode is the error returned when
// the request already has that header with another value.
struct BodyHeader {
  const char* field;
  const char* header;
  int conflictCode;  // 0: the body's value replaces the header's
};

constexpr BodyHeader kBodyHeaders[] = {
    {"_ApplicationId", "X-Parse-Application-Id", kOperationForbidden},
    {"_SessionToken", "X-Parse-Session-Token", kInvalidSessionToken},
    {"_InstallationId", "X-Parse-Installation-Id", 0},
    {"_ClientVersion", "X-Parse-Client-Version", 0},
    {"_JavaScriptKey", "X-Parse-Javascript-Key", 0},
    {"_MasterKey", "X-Parse-Master-Key", 0},
    {"_MaintenanceKey", "X-Parse-Maintenance-Key", 0},
};

// Left in the body, these would be taken for fields of the object itself or for query parameters.
constexpr const char* kDropped[] = {"_context", "_RevocableSession"};

// Parameters and case do not count: "Text/Plain ; charset=UTF-8" is cut at the semicolon, loses
// its trailing space and matches. A request without a Content-Type does not match.
bool IsPlainText(const http::Request& req) {
  auto it = req.find(beast_http::field::content_type);
  if (it == req.end()) return false;
  std::string_view type = it->value();
  type = type.substr(0, type.find(';'));
  while (!type.empty() && type.back() == ' ') type.remove_suffix(1);
  return boost::beast::iequals(type, "text/plain");
}

// The match is exact and case-sensitive, so "get" is refused with 405, as is a _method that is not
// a string.
Result<beast_http::verb> MethodOf(const json& body) {
  auto it = body.find("_method");
  if (it == body.end()) return beast_http::verb::post;
  if (it->is_string()) {
    const std::string& name = it->get_ref<const std::string&>();
    for (auto verb :
         {beast_http::verb::get, beast_http::verb::post, beast_http::verb::put, beast_http::verb::delete_}) {
      if (name == beast_http::to_string(verb)) return verb;
    }
  }
  return Fail(405, "method not allowed");
}

// "where" stays JSON text; a string goes as it is, a number as its digits.
std::string QueryValue(const json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

}  // namespace

// With {"limit": 10}, "/parse/classes/A" becomes "/parse/classes/A?limit=10", while
// "/parse/classes/A?x=1" gets "&limit=10". Without fields the target comes back unchanged.
std::string WithQuery(std::string_view target, const json& fields) {
  std::string out(target);
  char separator = out.find('?') == std::string::npos ? '?' : '&';
  for (const auto& [name, value] : fields.items()) {
    out += separator;
    out += http::PercentEncode(name) + "=" + http::PercentEncode(QueryValue(value));
    separator = '&';
  }
  return out;
}

void ApplyPathAliases(http::Request& req) {
  static constexpr std::string_view kUserObjects = "/parse/classes/_User/";
  std::string_view target = req.target();
  // An id must follow the slash, so the bare collection path keeps its form. A query after the id
  // is part of the copied tail and survives.
  if (target.substr(0, kUserObjects.size()) == kUserObjects && target.size() > kUserObjects.size()) {
    req.target("/parse/users/" + std::string(target.substr(kUserObjects.size())));
  }
}

Status DecodeBodyConvention(http::Request& req) {
  if (req.method() != beast_http::verb::post || !IsPlainText(req)) return OkStatus();
  auto parsed = net::ParseJsonExact(req.body());
  // As for a body sent as JSON: an integer past 64 bits is refused, never made a double.
  if (parsed.fault == net::ParsedJson::Fault::IntegerOutOfRange) {
    return Fail(kIncorrectType, (parsed.key.empty() ? "a value" : parsed.key) + ": " + parsed.message);
  }
  if (!parsed.Ok() || !parsed.value.is_object()) return Fail(kInvalidJson, "the body must be a JSON object");
  json body = std::move(parsed.value);
  auto method = MethodOf(body);
  if (!method) return method.Error();

  // Checked before anything changes, so a refusal leaves the request as sent.
  for (const auto& field : kBodyHeaders) {
    auto it = body.find(field.field);
    if (it == body.end()) continue;
    if (!it->is_string()) return Fail(kInvalidJson, std::string(field.field) + " must be a string");
    auto header = req.find(field.header);
    // Equal values in both places pass; a header that is absent cannot conflict.
    if (field.conflictCode != 0 && header != req.end() && header->value() != it->get_ref<const std::string&>()) {
      return Fail(field.conflictCode,
                  field.conflictCode == kOperationForbidden ? "unauthorized" : "invalid session token");
    }
  }
  for (const auto& field : kBodyHeaders) {
    auto it = body.find(field.field);
    if (it == body.end()) continue;
    // Setting replaces a header of the same name, and erasing the field keeps credentials out of
    // the query string or stored object built below.
    req.set(field.header, it->get<std::string>());
    body.erase(it);
  }
  body.erase("_method");
  for (const char* name : kDropped) body.erase(name);

  req.method(*method);
  if (*method == beast_http::verb::get) {
    req.target(WithQuery(req.target(), body));
    req.body().clear();
    req.erase(beast_http::field::content_type);
  } else if (*method == beast_http::verb::delete_) {
    req.body().clear();
    req.erase(beast_http::field::content_type);
  } else {
    req.body() = body.dump();
    req.set(beast_http::field::content_type, "application/json");
  }
  // Recomputes the length headers, which would otherwise still describe the body as it was sent.
  req.prepare_payload();
  return OkStatus();
}

}  // namespace server::backend
