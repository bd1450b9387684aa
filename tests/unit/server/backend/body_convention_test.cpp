// The request-body convention of the client SDK: what each body turns into,
// and the bodies refused before routing.
#include "server/backend/body_convention.h"

#include <gtest/gtest.h>

#include "server/http/access_log.h"
#include "server/http/url_query.h"

namespace server::backend {
namespace {

using nlohmann::json;
namespace beast_http = boost::beast::http;

// Builds a POST over HTTP/1.1 (the 11) as a client would send it. The default text/plain matters:
// a body sent as application/json is not rewritten. An empty content type leaves the header out.
http::Request Sent(std::string target, std::string body, std::string contentType = "text/plain",
                   std::map<std::string, std::string> headers = {}) {
  http::Request req{beast_http::verb::post, target, 11};
  if (!contentType.empty()) req.set(beast_http::field::content_type, contentType);
  // Set after the content type, so an entry of that name in `headers` replaces it.
  for (const auto& [name, value] : headers) req.set(name, value);
  req.body() = std::move(body);
  // Sets Content-Length from the body, so it must come after the body is in place.
  req.prepare_payload();
  return req;
}

std::string Header(const http::Request& req, const std::string& name) {
  auto it = req.find(name);
  return it == req.end() ? "<none>" : std::string(it->value());
}

TEST(BodyConvention, TurnsBodiesIntoHeaderRequests) {
  struct Case {
    const char* name;
    http::Request in;
    beast_http::verb method;
    std::string path;
    std::map<std::string, std::string> query;
    json body;  // null: no body
    std::map<std::string, std::string> headers;
  };
  // Known underscore fields move to headers or are dropped (`_context`, `_RevocableSession`),
  // while an unknown one such as `_artistObj` stays as data. For a GET the remaining fields become
  // the query: `where` turns into compact JSON text and 10 into "10", and the "a&b=c" inside it
  // must be escaped or it would split into extra parameters. An expected body of null means empty,
  // whereas json::object() means the text of an empty object.
  const std::vector<Case> cases = {
      {"a create: no _method is a POST",
       Sent("/parse/classes/Doodle",
            R"({"title":"ねこ","_artistObj":"a1","_ApplicationId":"app","_SessionToken":"r:1",)"
            R"("_InstallationId":"i1","_ClientVersion":"js8.6.2","_JavaScriptKey":"k"})"),
       beast_http::verb::post,
       "/parse/classes/Doodle",
       {},
       {{"title", "ねこ"}, {"_artistObj", "a1"}},
       {{"X-Parse-Application-Id", "app"},
        {"X-Parse-Session-Token", "r:1"},
        {"X-Parse-Installation-Id", "i1"},
        {"X-Parse-Client-Version", "js8.6.2"},
        {"X-Parse-Javascript-Key", "k"},
        {"Content-Type", "application/json"}}},
      {"a query: the fields are the query string",
       Sent("/parse/classes/Doodle",
            R"({"_method":"GET","where":{"hot":{"$in":[1,2]},"t":"a&b=c"},)"
            R"("order":"-hot","limit":10,"skip":5,"include":"artistObj",)"
            R"("keys":"hot,title","count":1,"_ApplicationId":"app"})",
            "text/plain; charset=utf-8"),
       beast_http::verb::get,
       "/parse/classes/Doodle",
       {{"where", R"({"hot":{"$in":[1,2]},"t":"a&b=c"})"},
        {"order", "-hot"},
        {"limit", "10"},
        {"skip", "5"},
        {"include", "artistObj"},
        {"keys", "hot,title"},
        {"count", "1"}},
       nullptr,
       {{"X-Parse-Application-Id", "app"}, {"Content-Type", "<none>"}}},
      {"an update",
       Sent("/parse/classes/Doodle/d1", R"({"_method":"PUT","plays":{"__op":"Increment","amount":1}})"),
       beast_http::verb::put,
       "/parse/classes/Doodle/d1",
       {},
       {{"plays", {{"__op", "Increment"}, {"amount", 1}}}},
       {}},
      {"a delete carries no body",
       Sent("/parse/classes/Doodle/d1", R"({"_method":"DELETE","x":1})"),
       beast_http::verb::delete_,
       "/parse/classes/Doodle/d1",
       {},
       nullptr,
       {}},
      {"the master key becomes the header, which grants nothing",
       Sent("/parse/classes/Doodle", R"({"_MasterKey":"m","_context":{},"_RevocableSession":"1"})"),
       beast_http::verb::post,
       "/parse/classes/Doodle",
       {},
       json::object(),
       {{"X-Parse-Master-Key", "m"}}},
      {"the same application id and token in header and body",
       Sent("/parse/users/me", R"({"_method":"GET","_ApplicationId":"app","_SessionToken":"r:1"})", "text/plain",
            {{"X-Parse-Application-Id", "app"}, {"X-Parse-Session-Token", "r:1"}}),
       beast_http::verb::get,
       "/parse/users/me",
       {},
       nullptr,
       {{"X-Parse-Application-Id", "app"}, {"X-Parse-Session-Token", "r:1"}}},
      {"JSON sent as JSON is a header request already",
       Sent("/parse/classes/Doodle", R"({"_method":"GET"})", "application/json"),
       beast_http::verb::post,
       "/parse/classes/Doodle",
       {},
       {{"_method", "GET"}},
       {}},
  };
  // Taken by copy because decoding rewrites the request in place and the table is const.
  for (auto c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(DecodeBodyConvention(c.in));
    EXPECT_EQ(c.in.method(), c.method);
    EXPECT_EQ(http::PathOf(c.in.target()), c.path);
    // Compared as a parsed map, so neither the order of the parameters nor the style of escaping
    // matters.
    EXPECT_EQ(http::ParseQueryString(c.in.target()), c.query) << c.in.target();
    if (c.body.is_null()) {
      EXPECT_EQ(c.in.body(), "");
    } else {
      EXPECT_EQ(json::parse(c.in.body()), c.body);
      // The rewritten body differs in length from the one sent. A stale Content-Length would make
      // a reader cut the body short or wait for more.
      EXPECT_EQ(Header(c.in, "Content-Length"), std::to_string(c.in.body().size()));
    }
    // Checks the listed headers and no others; a header missing from the list can have any value.
    for (const auto& [name, value] : c.headers) EXPECT_EQ(Header(c.in, name), value) << name;
  }
}

TEST(BodyConvention, RefusesBadBodiesAndLeavesThemAsSent) {
  struct Case {
    const char* name;
    http::Request in;
    int code;
  };
  // 405 is HTTP's "method not allowed" and stands for every bad `_method`: unsupported, lower case
  // or not text. The last two cases give header and body different values; equal values are
  // accepted in the test above. An empty text/plain body is refused and does not count as an empty
  // object.
  const std::vector<Case> cases = {
      {"a body that is not JSON", Sent("/parse/classes/Doodle", "_method=GET"), kInvalidJson},
      {"a JSON list", Sent("/parse/classes/Doodle", "[1]"), kInvalidJson},
      {"an empty body", Sent("/parse/logout", ""), kInvalidJson},
      {"an unknown _method", Sent("/parse/classes/Doodle", R"({"_method":"PATCH"})"), 405},
      {"a _method in lower case", Sent("/parse/classes/Doodle", R"({"_method":"get"})"), 405},
      {"a _method that is not text", Sent("/parse/classes/Doodle", R"({"_method":1})"), 405},
      {"a token that is not text", Sent("/parse/users/me", R"({"_method":"GET","_SessionToken":7})"), kInvalidJson},
      {"an application id other than the header's",
       Sent("/parse/classes/Doodle", R"({"_ApplicationId":"other"})", "text/plain",
            {{"X-Parse-Application-Id", "app"}}),
       kOperationForbidden},
      {"a token in both header and body",
       Sent("/parse/users/me", R"({"_method":"GET","_SessionToken":"r:2"})", "text/plain",
            {{"X-Parse-Session-Token", "r:1"}}),
       kInvalidSessionToken},
  };
  for (auto c : cases) {
    SCOPED_TRACE(c.name);
    // Kept for comparison: a refused request must come out unchanged. Decoding therefore has to
    // finish its checks before it writes anything, or an error found late would leave a
    // half-converted request.
    http::Request before = c.in;
    auto decoded = DecodeBodyConvention(c.in);
    ASSERT_FALSE(decoded);
    EXPECT_EQ(decoded.Error().code, c.code);
    EXPECT_EQ(c.in.method(), before.method());
    EXPECT_EQ(c.in.target(), before.target());
    EXPECT_EQ(c.in.body(), before.body());
    // In the last case the header must still say r:1, not the r:2 of the body. Where no token
    // header was sent, none may appear.
    EXPECT_EQ(Header(c.in, "X-Parse-Session-Token"), Header(before, "X-Parse-Session-Token"));
  }
}

TEST(BodyConvention, UserObjectsAreUserRoutes) {
  // Only a path with an object id after the class name is rewritten, and its query string is kept.
  // A trailing slash with no id stays as it is, and so does `_Users`, which a bare prefix match on
  // `_User` would catch.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"/parse/classes/_User/u1", "/parse/users/u1"},
      {"/parse/classes/_User/u1?include=x", "/parse/users/u1?include=x"},
      {"/parse/classes/_User", "/parse/classes/_User"},  // queries over users stay refused
      {"/parse/classes/_User/", "/parse/classes/_User/"},
      {"/parse/classes/_Users/u1", "/parse/classes/_Users/u1"},
  };
  for (const auto& [in, out] : cases) {
    http::Request req{beast_http::verb::get, in, 11};
    // Rewrites the target in place and reports nothing, so a path without an alias shows as an
    // unchanged target.
    ApplyPathAliases(req);
    EXPECT_EQ(req.target(), out) << in;
  }
}

}  // namespace
}  // namespace server::backend
