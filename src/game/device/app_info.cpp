/*
 * Builds store addresses from one shared settings object and passes the platform's page to the
 * desktop opener.
 */
#include "game/device/app_info.h"

#include <cctype>

#include "engine/device.h"
#include "engine/world.h"
#include "game/device/desktop_opener.h"

namespace quibbo {

// The settings are created on the first call and returned by reference, so a change reaches every
// later address.
AppInfoSettings& AppInfo::Settings() {
  static AppInfoSettings settings;
  return settings;
}

std::string EncodeUrlComponent(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Goes byte by byte, so UTF-8 text becomes one escape per byte; "a b/c" gives "a%20b%2Fc".
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string AppInfo::GetStoreURL() {
  const AppInfoSettings& s = Settings();
  if (engine::Device().platform == engine::Platform::IPhone) {
    return "https://" + s.appStoreHost + "/app/id" + EncodeUrlComponent(s.AppStoreID);
  }
  return "https://" + s.googlePlayHost + "/store/apps/details?id=" + EncodeUrlComponent(s.GooglePlayID);
}

std::string AppInfo::GetMarketURL() { return "market://details?id=" + EncodeUrlComponent(Settings().GooglePlayID); }

void AppInfo::OpenStoreURL(bool quit) {
  DesktopOpener::OpenURL(GetStoreURL());
  if (quit) {
    // Without a current world there is nothing to quit.
    if (engine::World* world = engine::World::Current()) world->Quit();
  }
}

}  // namespace quibbo
