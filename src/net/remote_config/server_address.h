// The address of the remote configuration service, as the client is configured
// with it: "http://host[:port][/base]". Pure; any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace net::remote_config {

struct ServerAddress {
  std::string host;
  std::string port;      // decimal, "80" when absent
  std::string basePath;  // without a trailing "/", "" for the root

  std::string ConfigTarget() const { return basePath + "/config"; }
};

// None when the text is not a plain http address with a host and a valid port.
std::optional<ServerAddress> ParseServerAddress(std::string_view url);

}  // namespace net::remote_config
