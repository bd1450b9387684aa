/*
 * Builds the store links from one shared settings object, which must be filled before a link is
 * asked for, and opens them on the desktop.
 */
#include "game/services/app_info.h"

#include <SDL.h>

#include <cctype>

#include "engine/device.h"
#include "game/services/desktop_opener.h"

namespace quibbo {

AppInfoSettings& AppInfo::Settings() {
  static AppInfoSettings settings;
  return settings;
}

std::string EncodeUrlComponent(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // The unsigned type matters: isalnum is undefined for negative values, and the shift below needs
  // 0 to 255. A space (0x20) becomes %20, and a two-byte UTF-8 letter becomes two escapes.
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
  // Every platform other than iPhone, desktop included, gets the Google Play link.
  if (engine::Device().platform == engine::Platform::IPhone) {
    return "https://" + s.appStoreHost + "/app/id" + EncodeUrlComponent(s.AppStoreID);
  }
  return "https://" + s.googlePlayHost + "/store/apps/details?id=" + EncodeUrlComponent(s.GooglePlayID);
}

std::string AppInfo::GetMarketURL() { return "market://details?id=" + EncodeUrlComponent(Settings().GooglePlayID); }

void AppInfo::OpenStoreURL(bool quit) {
  DesktopOpener::OpenURL(GetStoreURL());
  if (quit) {
    // The frame loop ends on the quit event, as when the window is closed.
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
  }
}

}  // namespace quibbo
