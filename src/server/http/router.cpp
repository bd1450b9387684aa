/*
 * Keeps the routes in plain vectors and looks them up by linear scan, with the query string cut
 * off first. HttpSession runs Decode before Find, so a decoder may rewrite the target that Find
 * then sees. Nothing here locks, and the lookups return pointers into the vectors, so adding a
 * route while requests are served could leave a handler pointer dangling.
 */
#include "server/http/router.h"

namespace server::http {
namespace {

// The path without its query string.
std::string PathOnly(const std::string& target) {
  auto q = target.find('?');
  return q == std::string::npos ? target : target.substr(0, q);
}

}  // namespace

void Router::Add(std::string prefix, Handler handler) {
  // Wraps the plain handler so that the reply is delivered before the call returns, on the calling
  // thread.
  AddAsync(std::move(prefix), [handler = std::move(handler)](const Request& req, const RequestContext& context,
                                                             Reply reply) { reply(handler(req, context)); });
}

void Router::AddAsync(std::string prefix, AsyncHandler handler) {
  routes_.push_back({std::move(prefix), std::move(handler)});
}

void Router::AddWebSocket(std::string path, WebSocketHandler handler) {
  webSockets_.push_back({std::move(path), std::move(handler)});
}

void Router::AddDecoder(std::string prefix, RequestDecoder decoder) {
  decoders_.push_back({std::move(prefix), std::move(decoder)});
}

std::optional<Response> Router::Decode(Request& req) const {
  std::string path = PathOnly(std::string(req.target()));
  const DecoderRoute* best = nullptr;
  for (const auto& route : decoders_) {
    if (path.compare(0, route.prefix.size(), route.prefix) == 0 &&
        (best == nullptr || route.prefix.size() > best->prefix.size())) {
      best = &route;
    }
  }
  if (best == nullptr) return std::nullopt;
  return best->decoder(req);
}

const AsyncHandler* Router::Find(const std::string& target) const {
  std::string path = PathOnly(target);
  const Route* best = nullptr;
  for (const auto& route : routes_) {
    // compare clips to the path's length, so "/parse" does not match the prefix "/parse/". The
    // match is by characters, not path segments: "/config" also takes "/configs". Of two equal
    // prefixes the first registered wins, because a later one must be strictly longer.
    if (path.compare(0, route.prefix.size(), route.prefix) == 0 &&
        (best == nullptr || route.prefix.size() > best->prefix.size())) {
      best = &route;
    }
  }
  return best ? &best->handler : nullptr;
}

const WebSocketHandler* Router::FindWebSocket(const std::string& target) const {
  std::string path = PathOnly(target);
  for (const auto& ws : webSockets_) {
    // Exact match, unlike the HTTP routes: a longer path below a WebSocket path finds nothing.
    if (path == ws.path) return &ws.handler;
  }
  return nullptr;
}

std::vector<std::string> Router::Prefixes() const {
  std::vector<std::string> out;
  // HTTP prefixes come first, then WebSocket paths; duplicates are kept and decoder prefixes are
  // left out.
  for (const auto& route : routes_) out.push_back(route.prefix);
  for (const auto& ws : webSockets_) out.push_back(ws.path);
  return out;
}

std::string Router::RouteLabel(const std::string& target) const {
  std::string path = PathOnly(target);
  std::string best = "other";
  std::size_t bestLen = 0;
  for (const auto& route : routes_) {
    if (path.compare(0, route.prefix.size(), route.prefix) == 0 && route.prefix.size() > bestLen) {
      best = route.prefix;
      bestLen = route.prefix.size();
    }
  }
  for (const auto& ws : webSockets_) {
    // An exact WebSocket path beats even the longest HTTP prefix found above.
    if (path == ws.path) return ws.path;
  }
  return best;
}

}  // namespace server::http
