// One asynchronous HTTP GET with a time-out, for the remote configuration client.
// Runs on the io_context's thread; `done` is called there exactly once.
#pragma once

#include <boost/asio/io_context.hpp>
#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "net/remote_config/server_address.h"

namespace net::remote_config {

struct HttpGetResult {
  int status = 0;  // 0 when no answer arrived
  std::string body;
  std::string error;  // why no answer arrived
};

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

void AsyncHttpGet(boost::asio::io_context& io, const ServerAddress& address, HttpHeaders headers,
                  std::chrono::milliseconds timeout, std::function<void(HttpGetResult)> done);

}  // namespace net::remote_config
