/*
 * Turns one answered request into a counter increment, a latency observation and a log line. The
 * metrics are labelled with the router's route label and a method from a fixed set, while the log
 * line shows the path itself, cleaned by PrintablePath. PathOf cuts the query string before either
 * is built.
 */
#include "server/http/access_log.h"

#include <string>

#include "server/log.h"
#include "server/metrics.h"

namespace server::http {
namespace {

// Methods outside this set share one label so that clients cannot grow the
// number of series.
std::string MethodLabel(boost::beast::http::verb method) {
  using boost::beast::http::verb;
  switch (method) {
    case verb::get:
    case verb::post:
    case verb::put:
    case verb::delete_:
    case verb::head:
    case verb::options: return std::string(boost::beast::http::to_string(method));
    default: return "OTHER";
  }
}

// Paths are logged as sent but cut and stripped of control characters, so a
// client cannot forge log lines.
std::string PrintablePath(std::string_view path) {
  std::string out;
  // The cast matters where char is signed: bytes from 0x80 up would be negative there, compare
  // below 0x20 and turn into '?', which would spoil UTF-8 paths.
  for (char c : path.substr(0, 200)) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
  return out;
}

}  // namespace

std::string_view PathOf(std::string_view target) {
  auto q = target.find('?');
  return q == std::string_view::npos ? target : target.substr(0, q);
}

void RecordRequest(const Router& router, boost::beast::http::verb method, std::string_view target, unsigned status,
                   std::chrono::steady_clock::duration elapsed, const boost::asio::ip::tcp::endpoint& remote) {
  // Function statics are initialised once, even with several threads arriving together, so later
  // requests skip the lookup by name.
  static auto& requests = Metrics().Counter("quibbo_http_requests_total",
                                            "HTTP requests by route, method and status.");
  static auto& latency = Metrics().Histogram("quibbo_http_request_duration_seconds", "Time to answer a request.");
  std::string path(PathOf(target));
  std::string route = router.RouteLabel(path);
  std::string methodLabel = MethodLabel(method);
  requests.With({{"route", route}, {"method", methodLabel}, {"status", std::to_string(status)}}).Inc();
  double seconds = std::chrono::duration<double>(elapsed).count();
  latency.With({{"route", route}}).Observe(seconds);

  char ms[32];
  std::snprintf(ms, sizeof ms, "%.2fms", seconds * 1000);
  std::string line = remote.address().to_string() + " " + methodLabel + " " + PrintablePath(path) + " " +
                     std::to_string(status) + " " + ms;
  LogInfo(line);
}

}  // namespace server::http
