// Which requests get cross-origin answers: preflights and answers from allowed
// origins only, nothing at all when no origin is allowed.
#include "server/http/cross_origin.h"

#include <gtest/gtest.h>

namespace server::http {
namespace {

namespace beast_http = boost::beast::http;

// An empty origin leaves the header out altogether instead of sending an empty one. The
// Access-Control-Request-Method header is what tells a preflight from a plain OPTIONS request, so
// asksMethod sets it independently of the method.
Request From(beast_http::verb method, std::string origin, bool asksMethod) {
  Request req{method, "/parse/classes/Doodle", 11};
  if (!origin.empty()) req.set(beast_http::field::origin, origin);
  if (asksMethod) req.set(beast_http::field::access_control_request_method, "PUT");
  return req;
}

std::string Header(const Response& res, beast_http::field field) {
  auto it = res.find(field);
  return it == res.end() ? "<none>" : std::string(it->value());
}

TEST(CrossOrigin, AnswersOnlyAllowedOrigins) {
  const std::string dash = "https://dash.example.org";
  struct Case {
    const char* name;
    std::vector<std::string> allowed;
    std::string origin;
    bool preflight;           // an OPTIONS preflight from `origin` is answered
    std::string allowOrigin;  // Access-Control-Allow-Origin on an answer to `origin`
  };
  // With two origins allowed, the answer names just the one that asked, not the list; with "*" it
  // is "*" and not the caller's origin. The shortened origin guards against a comparison that
  // accepts a prefix.
  const std::vector<Case> cases = {
      {"nothing allowed", {}, dash, false, "<none>"},
      {"the allowed origin", {dash, "http://127.0.0.1:8080"}, dash, true, dash},
      {"another origin", {dash}, "https://evil.example.org", false, "<none>"},
      {"a prefix of the allowed origin", {dash}, "https://dash.example.or", false, "<none>"},
      {"no Origin header", {dash}, "", false, "<none>"},
      {"any origin", {"*"}, "https://gallery.example.net", true, "*"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CrossOrigin policy(c.allowed);
    auto preflight = policy.Preflight(From(beast_http::verb::options, c.origin, true));
    ASSERT_EQ(preflight.has_value(), c.preflight);
    if (preflight) {
      EXPECT_EQ(preflight->result(), beast_http::status::no_content);
      EXPECT_EQ(Header(*preflight, beast_http::field::access_control_allow_origin), c.allowOrigin);
      EXPECT_NE(Header(*preflight, beast_http::field::access_control_allow_methods).find("PUT"), std::string::npos);
      EXPECT_NE(Header(*preflight, beast_http::field::access_control_allow_headers).find("X-Parse-Session-Token"),
                std::string::npos);
    }
    // An ordinary answer goes through AddHeaders instead of Preflight, so the same origin is
    // checked on this path too. For a refused origin the header must be absent.
    Response res{beast_http::status::ok, 11};
    policy.AddHeaders(c.origin, res);
    EXPECT_EQ(Header(res, beast_http::field::access_control_allow_origin), c.allowOrigin);
  }
}

TEST(CrossOrigin, OnlyPreflightsAreAnsweredBeforeRouting) {
  CrossOrigin policy({"https://dash.example.org"});
  // Both requests come from the allowed origin, so the origin cannot be why they are passed over:
  // the first is OPTIONS without a requested method, the second has one but is a GET.
  EXPECT_FALSE(policy.Preflight(From(beast_http::verb::options, "https://dash.example.org", false)));
  EXPECT_FALSE(policy.Preflight(From(beast_http::verb::get, "https://dash.example.org", true)));
}

}  // namespace
}  // namespace server::http
