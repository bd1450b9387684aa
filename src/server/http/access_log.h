// Records each answered request: one log line (method, path without its query
// string, status, time; never a header or a body, so no password or session
// token) and the request counter and latency histogram of /metrics.
// Thread-safe.
#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <chrono>
#include <string_view>

#include "server/http/router.h"

namespace server::http {

void RecordRequest(const Router& router, boost::beast::http::verb method, std::string_view target, unsigned status,
                   std::chrono::steady_clock::duration elapsed, const boost::asio::ip::tcp::endpoint& remote);

// The request path with any query string removed.
std::string_view PathOf(std::string_view target);

}  // namespace server::http
