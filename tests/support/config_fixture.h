// Helpers for tests of the remote configuration client and the game code over it:
// a cache folder seeded with active values (what a previous launch left behind)
// and a loopback port that nothing listens on.
// Main thread only.
#pragma once

#include <gtest/gtest.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <string>

#include "net/remote_config/config_cache.h"

namespace quibbo::testing {

// Writes a client cache in `folder` whose active values are `active`.
inline void SeedActiveValues(const std::string& folder, const net::remote_config::ConfigValues& active) {
  net::remote_config::CacheState state;
  state.active = active;
  state.installationId = "seeded";
  base::Status saved = net::remote_config::ConfigCache(folder).Save(state);
  ASSERT_TRUE(saved.Ok()) << saved.Error().message;
}

// An address on 127.0.0.1 that refuses connections (a port bound, then released).
inline std::string RefusingAddress() {
  boost::asio::io_context io;
  boost::asio::ip::tcp::acceptor acceptor(io, {boost::asio::ip::make_address("127.0.0.1"), 0});
  auto port = acceptor.local_endpoint().port();
  acceptor.close();
  return "http://127.0.0.1:" + std::to_string(port);
}

}  // namespace quibbo::testing
