/*
 * Holds the device facts in one static object and works out the data folder and language from
 * them, with overrides ahead of system values. The data folder is resolved once and kept; an empty
 * string marks it as unresolved, which is what ResetDataDir restores.
 */
#include "engine/device.h"

#include <SDL.h>

#include <filesystem>
#include <mutex>

#include "engine/log.h"

namespace engine {
namespace {

std::string& ResolvedDataDir() {
  static std::string dir;
  return dir;
}

std::string DefaultDataDir(const DeviceFacts& facts) {
  if (char* pref = SDL_GetPrefPath(facts.company.c_str(), facts.product.c_str())) {
    std::string dir(pref);
    SDL_free(pref);
    while (!dir.empty() && dir.back() == '/') dir.pop_back();
    return dir;
  }
  const char* home = std::getenv("HOME");
  return std::string(home ? home : ".") + "/.local/share/" + facts.company + "/" + facts.product;
}

}  // namespace

DeviceFacts& Device() {
  static DeviceFacts facts;
  return facts;
}

const std::string& DataDir() {
  std::string& dir = ResolvedDataDir();
  if (dir.empty()) {
    dir = Device().dataDir.empty() ? DefaultDataDir(Device()) : Device().dataDir;
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // A failure is only logged: the path is still returned and kept, so later calls don't try
    // again.
    if (ec) LogError("cannot create the data folder " + dir + ": " + ec.message());
  }
  return dir;
}

void ResetDataDir() { ResolvedDataDir().clear(); }

std::string Language() {
  if (!Device().language.empty()) return Device().language;
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    // Copied before the free, since the strings belong to the locale allocation.
    std::string lang = locales[0].language ? locales[0].language : "";
    SDL_free(locales);
    if (!lang.empty()) return lang;
  }
  return "en";
}

bool InternetReachable() {
  if (Device().reachable) return *Device().reachable;
  // A desktop is taken as connected; network clients report real failures as errors.
  return true;
}

}  // namespace engine
