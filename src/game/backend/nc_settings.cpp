/*
 * Builds the settings on first use and keeps them in one optional, so a reset makes the next call
 * start from the defaults and the environment again.
 */
#include "game/backend/nc_settings.h"

#include <cstdlib>
#include <optional>

#include "engine/log.h"
#include "net/remote_config/server_address.h"

namespace quibbo {

namespace {

std::optional<NcSettings>& Slot() {
  static std::optional<NcSettings> settings;
  return settings;
}

void ApplyAddressFromEnvironment(NcSettings& settings) {
  const char* url = std::getenv("QUIBBO_BACKEND_URL");
  if (url == nullptr) return;
  auto address = net::remote_config::ParseServerAddress(url);  // checks the host and the port
  // An address with a path is refused whole, so host and port keep their defaults together.
  if (!address || !address->basePath.empty()) {
    engine::LogError("QUIBBO_BACKEND_URL must be http://host:port; using " + settings.host + ":" +
                     std::to_string(settings.port));
    return;
  }
  settings.host = address->host;
  // The conversion relies on the parser having already checked the port's text and range.
  settings.port = static_cast<unsigned short>(std::stoi(address->port));
}

}  // namespace

NcSettings& CurrentNcSettings() {
  auto& slot = Slot();
  if (!slot) {
    slot.emplace();
    ApplyAddressFromEnvironment(*slot);
  }
  return *slot;
}

void ResetNcSettings() { Slot().reset(); }

}  // namespace quibbo
