/*
 * Answers GET /config from the store's current snapshot. A request passes the path and method
 * checks, then two sliding-window limits, one per installation and one per peer address, and only
 * then reaches the snapshot, where a matching tag gives 304 and otherwise the full body is sent.
 * Register loads the file before it adds the route, and the route's handler shares ownership of
 * the service. RecentIntegers reads the same store and keeps the last two snapshots it saw under
 * its own mutex.
 */
#include "server/config/config_service.h"

#include <string_view>

#include "net/remote_config/config_value.h"

namespace server::config {
namespace {

namespace beast_http = boost::beast::http;
using Clock = FetchThrottle::Clock;

constexpr std::string_view kInstallationParam = "installation=";
constexpr std::size_t kMaxInstallationLength = 128;

// The store calls its logger without testing it, and calling an empty std::function throws, so an
// unset logger is replaced here.
Logger OrServerLog(Logger log) {
  if (log) return log;
  return [](LogLevel level, std::string_view line) { Log(level, line); };
}

// Installation ids are opaque tokens; anything else falls back to the peer address,
// so odd bytes never reach the throttle table or a log line.
bool PlausibleId(std::string_view id) {
  if (id.empty() || id.size() > kMaxInstallationLength) return false;
  for (char c : id) {
    bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_' ||
              c == '.' || c == ':';
    if (!ok) return false;
  }
  return true;
}

// Returns the first match as a view into the request's target, without percent-decoding:
// "/config?a=1&installation=abc" gives "abc". No match gives an empty view, which PlausibleId
// rejects.
std::string_view QueryParam(std::string_view target) {
  auto q = target.find('?');
  if (q == std::string_view::npos) return {};
  std::string_view query = target.substr(q + 1);
  while (!query.empty()) {
    auto amp = query.find('&');
    std::string_view part = query.substr(0, amp);
    if (part.substr(0, kInstallationParam.size()) == kInstallationParam) {
      return part.substr(kInstallationParam.size());
    }
    if (amp == std::string_view::npos) break;
    query.remove_prefix(amp + 1);
  }
  return {};
}

// The prefixes keep ids and addresses apart in the throttle table: PlausibleId accepts digits, '.'
// and ':', so an id can look like an address and still has its own count. An implausible header
// falls through to the query parameter.
std::string InstallationOf(const http::Request& request, const http::RequestContext& context) {
  auto header = request.find(net::remote_config::kInstallationHeader);
  if (header != request.end() && PlausibleId(header->value())) return "id:" + std::string(header->value());
  std::string_view param = QueryParam(request.target());
  if (PlausibleId(param)) return "id:" + std::string(param);
  return "peer:" + context.remote.address().to_string();
}

http::Response Answer(const http::Request& request, beast_http::status status, std::string body) {
  http::Response response{status, request.version()};
  response.set(beast_http::field::content_type, "application/json");
  response.set(beast_http::field::cache_control, "no-cache");
  response.keep_alive(request.keep_alive());
  response.body() = std::move(body);
  response.prepare_payload();
  return response;
}

// `message` enters the JSON unescaped, so it must hold no quote, backslash or control character;
// the callers pass fixed text.
http::Response Error(const http::Request& request, beast_http::status status, std::string_view message) {
  return Answer(request, status, std::string(R"({"error":")") + std::string(message) + "\"}");
}

// If-None-Match holds one tag, a list of tags or "*"; weak tags compare equal here.
bool MatchesTag(std::string_view header, const std::string& etag) {
  // For the header W/"ab", "cd" and the tag "cd", the first round strips W/ and compares "ab", the
  // second trims the space and matches. The quotes take part in the comparison.
  while (!header.empty()) {
    auto comma = header.find(',');
    std::string_view tag = header.substr(0, comma);
    while (!tag.empty() && tag.front() == ' ') tag.remove_prefix(1);
    while (!tag.empty() && tag.back() == ' ') tag.remove_suffix(1);
    if (tag.substr(0, 2) == "W/") tag.remove_prefix(2);
    if (tag == "*" || tag == etag) return true;
    if (comma == std::string_view::npos) break;
    header.remove_prefix(comma + 1);
  }
  return false;
}

std::int64_t UnixMs(Clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

http::Response Throttled(const http::Request& request, Clock::time_point now, Clock::time_point until) {
  http::Response response = Answer(request, beast_http::status::too_many_requests,
                                   net::remote_config::EncodeThrottledBody(UnixMs(until)));
  // Rounded up so that a client waiting this long does not come back while still throttled: 1.2 s
  // left gives 2. The body carries the end time in milliseconds.
  auto seconds = std::chrono::ceil<std::chrono::seconds>(until - now).count();
  response.set(beast_http::field::retry_after, std::to_string(seconds < 1 ? 1 : seconds));
  return response;
}

}  // namespace

ConfigService::ConfigService(const Settings& settings)
    : store_(settings.file, OrServerLog(settings.log)),
      throttle_(settings.fetchLimit, std::chrono::duration_cast<Clock::duration>(settings.window)),
      addressThrottle_(settings.addressFetchLimit, std::chrono::duration_cast<Clock::duration>(settings.window)) {}

http::Response ConfigService::Handle(const http::Request& request, const http::RequestContext& context) {
  std::string_view target = request.target();
  if (target.substr(0, target.find('?')) != "/config")
    return Error(request, beast_http::status::not_found, "not found");
  if (request.method() != beast_http::verb::get) {
    http::Response response = Error(request, beast_http::status::method_not_allowed, "only GET");
    response.set(beast_http::field::allow, "GET");
    return response;
  }
  Clock::time_point now = Clock::now();
  // Either limit refuses; a refused fetch counts against neither.
  std::string installation = InstallationOf(request, context);
  std::string address = context.remote.address().to_string();
  // Only a test: counting here would charge the address for a fetch that the installation limit
  // may still refuse. The address is counted last, once the installation has been admitted.
  if (auto until = addressThrottle_.Throttled(address, now)) return Throttled(request, now, *until);
  if (auto until = throttle_.Admit(installation, now)) return Throttled(request, now, *until);
  if (auto until = addressThrottle_.Admit(address, now)) return Throttled(request, now, *until);

  // Holding this pointer keeps the tag and body from one load, even when another thread reloads
  // the file meanwhile.
  auto snapshot = store_.Current();
  if (!snapshot) return Error(request, beast_http::status::service_unavailable, "no configuration loaded");
  auto ifNoneMatch = request.find(beast_http::field::if_none_match);
  if (ifNoneMatch != request.end() && MatchesTag(ifNoneMatch->value(), snapshot->etag)) {
    http::Response response{beast_http::status::not_modified, request.version()};
    response.set(beast_http::field::etag, snapshot->etag);
    response.keep_alive(request.keep_alive());
    return response;
  }
  http::Response response = Answer(request, beast_http::status::ok, snapshot->body);
  response.set(beast_http::field::etag, snapshot->etag);
  return response;
}

std::vector<std::int64_t> ConfigService::RecentIntegers(const std::string& key) {
  auto now = store_.Current();
  std::lock_guard lock(recentMutex_);
  // Comparing pointers is enough, since the store keeps the same snapshot when a re-read finds
  // equal content.
  if (now != seen_) {
    previous_ = seen_;
    seen_ = now;
  }
  std::vector<std::int64_t> out;
  for (const auto& snapshot : {seen_, previous_}) {
    if (!snapshot) continue;
    auto it = snapshot->values.find(key);
    std::int64_t v = it == snapshot->values.end() ? 0 : it->second.AsLong();
    // Newest first: 7 now and 5 before gives {7, 5}, while 7 in both gives {7}. With no snapshot
    // yet the result is empty.
    if (out.empty() || out.front() != v) out.push_back(v);
  }
  return out;
}

base::Result<std::shared_ptr<ConfigService>> Register(http::Router& router, const Settings& settings) {
  auto service = std::make_shared<ConfigService>(settings);
  if (base::Status loaded = service->Load(); !loaded) return loaded.Error();
  router.Add("/config", [service](const http::Request& request, const http::RequestContext& context) {
    return service->Handle(request, context);
  });
  return service;
}

}  // namespace server::config
