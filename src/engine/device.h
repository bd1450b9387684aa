// Facts about the device the game runs on, from one place: the persistent data
// folder, language, platform, internet reachability and the application version.
// Defaults come from the system; command-line flags and tests override them, so
// several local clients can differ (for example by --data-dir).
// Main thread only, except DataDir(), which is set before any other thread starts.
#pragma once

#include <optional>
#include <string>

namespace engine {

enum class Platform { Desktop, IPhone, Android };

struct DeviceFacts {
  std::string company = "Quibbo";  // maker name: the default data folder and file names use it
  std::string product = "Quibbo";  // product name
  std::string dataDir;             // empty: the platform's per-user folder for company and product
  std::string language;            // empty: from the system's preferred locales, e.g. "ja" or "en"
  Platform platform = Platform::Desktop;
  std::optional<bool> reachable;  // unset: probe the network; set: forced (tests, --offline)
  std::string appVersion = "1.0.0";
};

// The current facts; change them before the game starts.
DeviceFacts& Device();

// The persistent data folder, without a trailing separator; created on first use.
const std::string& DataDir();
// Forgets the resolved data folder so that a changed Device().dataDir takes effect (tests).
void ResetDataDir();

// "ja", "en", ...: the two-letter code of the preferred language.
std::string Language();

// Whether the internet is reachable (false when forced offline).
bool InternetReachable();

}  // namespace engine
