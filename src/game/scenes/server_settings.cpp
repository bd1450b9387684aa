/*
 * Checks one server address and spreads it over the settings that the backend client and the room
 * service read, keeping the address text for Url.
 */
#include "game/scenes/server_settings.h"

#include <charconv>
#include <cstdint>

#include "game/backend/nc_settings.h"
#include "game/match/online_manager.h"
#include "net/remote_config/server_address.h"

namespace quibbo {
namespace {

// A local static is built on first use, so Url has the default even before Apply.
std::string& UrlSlot() {
  static std::string url = ServerSettings::kDefaultUrl;
  return url;
}

}  // namespace

base::Status ServerSettings::Apply(const std::string& url, const std::string& appId) {
  auto address = net::remote_config::ParseServerAddress(url);
  // The backend and the room service live at fixed paths from the root.
  if (!address || !address->basePath.empty())
    return base::Fail(base::kInvalidArgument, "the server address must be http://HOST:PORT, not \"" + url + "\"");
  std::uint16_t port = 0;
  const std::string& digits = address->port;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
  // "70000" is out of range, "80x" leaves end before the last character, and 0 parses but cannot
  // be connected to; all are refused.
  if (error != std::errc() || end != digits.data() + digits.size() || port == 0) {
    return base::Fail(base::kInvalidArgument, "the server address has no usable port: \"" + url + "\"");
  }
  if (appId.empty()) return base::Fail(base::kInvalidArgument, "the application id must not be empty");

  // Writing starts only after every check has passed, so a refused address leaves both settings as
  // they were.
  NcSettings& backend = CurrentNcSettings();
  backend.host = address->host;
  backend.port = port;
  backend.appId = appId;
  OnlineManager::serviceSettings.host = address->host;
  OnlineManager::serviceSettings.port = port;
  OnlineManager::serviceSettings.path = "/rooms";
  UrlSlot() = "http://" + address->host + ":" + digits;
  return base::OkStatus();
}

const std::string& ServerSettings::Url() { return UrlSlot(); }

}  // namespace quibbo
