// Cross-origin requests against the real server: answered for an allowed
// origin (--allow-origin), and nothing changes without the setting.
#include <gtest/gtest.h>

#include "support/http_client.h"
#include "support/server_process.h"

namespace quibbo::testing {
namespace {

// Sends the same kinds of cross-origin request to a server started with an allowed origin and to
// one without, and compares the status and headers. These preflight headers are shared by both
// tests, so a different result comes from the setting and not from the request.
const std::map<std::string, std::string> kPreflight = {
    {"Origin", "https://dash.example.org"},
    {"Access-Control-Request-Method", "PUT"},
    {"Access-Control-Request-Headers", "x-parse-application-id, x-parse-session-token, content-type"}};

std::string HeaderOf(const HttpReply& reply, const std::string& name) {
  auto it = reply.headers.find(name);
  return it == reply.headers.end() ? "<none>" : it->second;
}

TEST(CrossOriginServer, AllowedOriginGetsPreflightsAndHeaders) {
  ServerProcess server({"--allow-origin", "https://dash.example.org", "--password-iterations", "10000"});
  ASSERT_TRUE(server.Start());
  HttpClient http(server.Port());
  // Records, configuration and health check are all covered, so the preflight answer cannot depend
  // on a single route.
  for (const char* target : {"/parse/classes/Doodle/abc", "/config", "/healthz"}) {
    auto preflight = http.Send("OPTIONS", target, "", kPreflight);
    EXPECT_EQ(preflight.status, 204) << target << " " << preflight.body;
    EXPECT_EQ(HeaderOf(preflight, "access-control-allow-origin"), "https://dash.example.org") << target;
    // The request spells this name in lower case, but the search is case-sensitive and expects the
    // server's own spelling.
    EXPECT_NE(HeaderOf(preflight, "access-control-allow-headers").find("X-Parse-Session-Token"), std::string::npos);
  }
  auto answer = http.Send("GET", "/healthz", "", {{"Origin", "https://dash.example.org"}});
  EXPECT_EQ(answer.status, 200);
  EXPECT_EQ(HeaderOf(answer, "access-control-allow-origin"), "https://dash.example.org");
  // Errors carry it too, or the page could not read why it was refused.
  auto refused = http.Send("GET", "/parse/classes/Doodle", "", {{"Origin", "https://dash.example.org"}});
  // The request carries nothing but its Origin, so access to the records is refused.
  EXPECT_EQ(refused.status, 403);
  EXPECT_EQ(HeaderOf(refused, "access-control-allow-origin"), "https://dash.example.org");

  auto other = http.Send("OPTIONS", "/healthz", "",
                         {{"Origin", "https://evil.example.org"}, {"Access-Control-Request-Method", "GET"}});
  // Only 204 is ruled out; the exact status for an origin that is not allowed is left open, but it
  // must get no allow header.
  EXPECT_NE(other.status, 204);
  EXPECT_EQ(HeaderOf(other, "access-control-allow-origin"), "<none>");
}

TEST(CrossOriginServer, NothingChangesByDefault) {
  ServerProcess server({"--password-iterations", "10000"});
  ASSERT_TRUE(server.Start());
  HttpClient http(server.Port());
  auto preflight = http.Send("OPTIONS", "/parse/classes/Doodle", "", kPreflight);
  // Without the setting even the origin allowed in the other test gets no preflight answer.
  EXPECT_NE(preflight.status, 204) << preflight.body;
  EXPECT_EQ(HeaderOf(preflight, "access-control-allow-origin"), "<none>");
  auto answer = http.Send("GET", "/healthz", "", {{"Origin", "https://dash.example.org"}});
  EXPECT_EQ(HeaderOf(answer, "access-control-allow-origin"), "<none>");
}

}  // namespace
}  // namespace quibbo::testing
