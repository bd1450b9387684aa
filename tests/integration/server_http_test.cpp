// quibbo-server's HTTP listener as clients meet it: health, metrics, errors as
// JSON, limits, the request log and graceful shutdown.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <string>
#include <thread>
#include <vector>

#include "support/http_client.h"
#include "support/server_process.h"

namespace quibbo::testing {
namespace {

// Drives a running quibbo-server over HTTP and checks its replies, metrics and log, then runs the
// program with command lines that make it exit. The fixture starts a server of its own for each
// test, which is why request counts and log lines can be compared with exact numbers. If the start
// fails, the fatal assertion in SetUp keeps the test body from running. The command-line tests do
// not use the fixture: they go through RunServer, which collects the output and the exit status.
class ServerHttpTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server.Start()); }
  ServerProcess server;
};

TEST_F(ServerHttpTest, HealthzAnswersJson) {
  HttpClient client(server.Port());
  auto reply = client.Get("/healthz");
  ASSERT_EQ(reply.status, 200) << reply.error;
  EXPECT_EQ(reply.Json().value("status", ""), "ok");
  EXPECT_NE(reply.headers["content-type"].find("application/json"), std::string::npos);
}

TEST_F(ServerHttpTest, ErrorsAreJsonAndTheConnectionSurvives) {
  struct Case {
    std::string method, target, body;
    int status;
  };
  // One byte over 1 MiB gives 413, while exactly 1 MiB, in BodyAtTheLimitIsAccepted, gets as far
  // as the 405 for the method.
  const std::vector<Case> cases = {
      {"GET", "/no/such/route", "", 404},
      {"GET", "/healthzzz", "", 404},
      {"POST", "/healthz", "{}", 405},
      {"POST", "/healthz", std::string(1024 * 1024 + 1, 'x'), 413},
      // A connection on its way into a room holds no body: the route takes none.
      {"GET", "/rooms", std::string(1000, 'x'), 413},
      {"POST", "/rooms", "{}", 413},
  };
  for (const auto& c : cases) {
    // A new client for each case, so a connection the server closed after one error has no part in
    // the next.
    HttpClient client(server.Port());
    auto reply = client.Send(c.method, c.target, c.body);
    EXPECT_EQ(reply.status, c.status) << c.method << " " << c.target << " " << reply.error;
    auto json = reply.Json();
    ASSERT_TRUE(json.is_object()) << c.target << ": " << reply.body;
    // The body repeats the HTTP status as a number. A missing key reads as 0, which matches none
    // of the cases.
    EXPECT_EQ(json.value("code", 0), c.status) << c.target;
    EXPECT_FALSE(json.value("error", "").empty()) << c.target;
    // The same client (reconnecting if the server closed) is still served.
    EXPECT_EQ(client.Get("/healthz").status, 200) << "after " << c.target;
  }
}

TEST_F(ServerHttpTest, BodyAtTheLimitIsAccepted) {
  HttpClient client(server.Port());
  // The route refuses the method, which shows the body was read in full.
  EXPECT_EQ(client.Post("/healthz", std::string(1024 * 1024, 'x')).status, 405);
}

TEST_F(ServerHttpTest, MalformedRequestsGetBadRequestAndNoCrash) {
  // The request with a NUL byte passes its length, 20, because a string built from the bare
  // literal would end at the NUL and send only "GET /".
  const std::vector<std::string> raws = {
      "GARBAGE\r\n\r\n",
      "GET / HTTP/1.1\r\nContent-Length: nope\r\n\r\n",
      "GET /healthz HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n",
      std::string("GET /\0x HTTP/1.1\r\n\r\n", 20),
      "GET /healthz HTTP/1.1\r\nX-Big: " + std::string(20000, 'a') + "\r\n\r\n",
  };
  for (const auto& raw : raws) {
    HttpClient client(server.Port());
    std::string answer = client.SendRaw(raw);
    // rfind with position 0 can match only at the very start, so this is a prefix test that takes
    // any 4xx status.
    EXPECT_TRUE(answer.rfind("HTTP/1.1 4", 0) == 0) << "request: " << raw.substr(0, 60) << "\nanswer: " << answer;
  }
  HttpClient client(server.Port());
  EXPECT_EQ(client.Get("/healthz").status, 200);
}

TEST_F(ServerHttpTest, MetricsCountRequestsByRouteAndStatus) {
  HttpClient client(server.Port());
  for (int i = 0; i < 3; ++i) client.Get("/healthz");
  client.Get("/missing");
  auto reply = client.Get("/metrics");
  ASSERT_EQ(reply.status, 200);
  EXPECT_NE(reply.headers["content-type"].find("text/plain"), std::string::npos);
  EXPECT_NE(reply.body.find(R"(quibbo_http_requests_total{route="/healthz",method="GET",status="200"} 3)"),
            std::string::npos)
      << reply.body;
  // An unknown path is counted under the route "other", not under its own name.
  EXPECT_NE(reply.body.find(R"(quibbo_http_requests_total{route="other",method="GET",status="404"} 1)"),
            std::string::npos)
      << reply.body;
  EXPECT_NE(reply.body.find("# TYPE quibbo_http_request_duration_seconds histogram"), std::string::npos);
  EXPECT_NE(reply.body.find(R"(quibbo_http_request_duration_seconds_count{route="/healthz"} 3)"),
            std::string::npos);
}

TEST_F(ServerHttpTest, RequestLogHasOneLinePerRequestWithoutQueryOrHeaders) {
  HttpClient client(server.Port());
  client.SetHeader("X-Parse-Session-Token", "r:tokentokentoken");
  client.Get("/healthz?password=hunter2secret");
  client.Get("/healthz");
  // The log is read after the server has ended, so the lines for both requests have been written.
  server.Stop();
  std::string log = server.Output();
  EXPECT_EQ(log.find("hunter2secret"), std::string::npos) << log;
  EXPECT_EQ(log.find("tokentokentoken"), std::string::npos) << log;
  std::size_t lines = 0;
  // Both requests match the same text because the query is left out of the log. The search resumes
  // one character past each hit, so no line is counted twice.
  for (std::size_t at = log.find("GET /healthz 200"); at != std::string::npos;
       at = log.find("GET /healthz 200", at + 1)) {
    ++lines;
  }
  // The exact count also shows that the log was captured; an empty one would pass the two checks
  // for secrets above.
  EXPECT_EQ(lines, 2u) << log;
}

TEST_F(ServerHttpTest, SigtermWithOpenConnectionsExitsCleanly) {
  HttpClient idle(server.Port());
  ASSERT_EQ(idle.Get("/healthz").status, 200);  // leaves an idle keep-alive connection
  int status = server.Stop();
  // Stop returns a wait status, not an exit code. WEXITSTATUS means something only after a normal
  // exit, so a server ended by a signal must fail here first.
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_NE(server.Output().find("stopped"), std::string::npos);
}

TEST_F(ServerHttpTest, ConcurrentClientsAreAllAnswered) {
  std::vector<std::thread> threads;
  // Sized before the threads start, and each thread writes only its own element, so no lock is
  // needed. The elements are int because vector<bool> packs neighbours into shared storage.
  std::vector<int> ok(16, 0);
  for (int t = 0; t < 16; ++t) {
    // t is captured by value, since the loop changes it while the threads run.
    threads.emplace_back([&, t] {
      HttpClient client(server.Port());
      for (int i = 0; i < 50; ++i) ok[t] += client.Get("/healthz").status == 200;
    });
  }
  // Joining first makes the counts final before they are read.
  for (auto& th : threads) th.join();
  for (int t = 0; t < 16; ++t) EXPECT_EQ(ok[t], 50) << "client " << t;
}

TEST_F(ServerHttpTest, RestartKeepsThePort) {
  unsigned short port = server.Port();
  ASSERT_TRUE(server.Restart());
  EXPECT_EQ(server.Port(), port);
  HttpClient client(server.Port());
  EXPECT_EQ(client.Get("/healthz").status, 200);
}

// Runs quibbo-server to its end with `args`; its output and exit status.
std::pair<std::string, int> RunServer(const std::string& args) {
  // The shell splits args at spaces, so a path among them must hold none. Error output is merged
  // in because popen reads only standard output.
  std::string cmd = std::string(QUIBBO_SERVER_BIN) + " " + args + " 2>&1";
  FILE* pipe = ::popen(cmd.c_str(), "r");
  if (pipe == nullptr) return {"popen failed", -1};
  std::string out;
  char buf[256];
  while (std::fgets(buf, sizeof buf, pipe)) out += buf;
  // The loop above ends when the output closes, so args must make the server exit by itself.
  // pclose then waits for it and returns a wait status: exit code 1 arrives as 256 on Linux, so
  // callers compare only with zero.
  return {out, ::pclose(pipe)};
}

TEST(ServerCommandLine, HelpListsTheSettings) {
  auto [out, status] = RunServer("--help");
  EXPECT_EQ(status, 0);
  for (const char* flag : {"--listen", "--data-dir", "--db", "--app-id", "--threads"}) {
    EXPECT_NE(out.find(flag), std::string::npos) << flag << " missing from:\n" << out;
  }
}

TEST(ServerCommandLine, BadSettingsFailWithAMessage) {
  TempDir dir;
  // Stays running through all the cases, so that its port is still taken when the "cannot listen"
  // case tries it.
  ServerProcess first;
  ASSERT_TRUE(first.Start());
  // Port 0 lets the system pick a free port, so those cases fail over the setting under test and
  // not over a busy port. 99999 is above the highest port, 65535.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"--listen 127.0.0.1:0 --threads 0", "threads"},
      {"--listen 127.0.0.1:0 --no-such-flag", "no-such-flag"},
      {"--listen nowhere:80", "nowhere"},
      {"--listen 127.0.0.1:99999", "99999"},
      {"--listen 127.0.0.1:" + std::to_string(first.Port()), "cannot listen"},  // port taken
      // A room's whole state must fit the send queue with one message to spare.
      {"--listen 127.0.0.1:0 --rooms-max-room-state-bytes 5000000", "inconsistent room limits"},
      {"--listen 127.0.0.1:0 --rooms-max-queued-bytes 1000000", "inconsistent room limits"},
  };
  for (const auto& [args, expected] : cases) {
    auto [out, status] = RunServer(args + " --data-dir " + dir.Path());
    EXPECT_NE(status, 0) << args;
    EXPECT_NE(out.find(expected), std::string::npos) << args << ":\n" << out;
  }
}

}  // namespace
}  // namespace quibbo::testing
