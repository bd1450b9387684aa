// Where the game's services are, in one place: one address "http://host:port"
// for the room service (ws://host:port/rooms), the backend (/parse/) and the
// remote configuration (/config), and the application id the backend expects.
// The program applies them once at start, before any service object exists.
// Main thread only.
#pragma once

#include <string>

#include "base/status.h"

namespace quibbo {

class ServerSettings {
 public:
  static constexpr const char* kDefaultUrl = "http://127.0.0.1:5055";

  ServerSettings() = delete;

  // Points the three clients at `url` with `appId`. On failure nothing changes:
  // the address must be plain http with a host and a port.
  static base::Status Apply(const std::string& url, const std::string& appId);
  // The address last applied (the default before).
  static const std::string& Url();
};

}  // namespace quibbo
