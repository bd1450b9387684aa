// The game's store and web addresses. The identifiers and host names are settings
// with defaults here; GetStoreURL builds the platform's store page from them.
// Main thread only.
#pragma once

#include <string>

namespace quibbo {

struct AppInfoSettings {
  std::string AppStoreID = "1600000000";          // the iPhone app store's numeric id
  std::string GooglePlayID = "jp.quibbo.doodle";  // the Android package id
  std::string WebSiteURL = "https://quibbo.example/";
  std::string WebContact = "https://quibbo.example/contact";
  std::string appStoreHost = "apps.apple.com";
  std::string googlePlayHost = "play.google.com";
};

class AppInfo {
 public:
  AppInfo() = delete;

  static AppInfoSettings& Settings();

  // iPhone: the app's page in the iPhone app store; elsewhere the Android store's
  // details page, "/store/apps/details" with the query "id" = GooglePlayID.
  static std::string GetStoreURL();
  // The Android store app's own link, "market://details?id=" + GooglePlayID.
  static std::string GetMarketURL();
  // Opens GetStoreURL in the browser or store app, then quits the game when `quit` is set.
  static void OpenStoreURL(bool quit);
};

// Percent-encodes everything outside the unreserved characters of RFC 3986, so a
// setting can never add a query key or change the address's path.
std::string EncodeUrlComponent(const std::string& text);

}  // namespace quibbo
