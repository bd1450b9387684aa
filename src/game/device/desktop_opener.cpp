#include "game/device/desktop_opener.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <filesystem>
#include <thread>

#include "engine/log.h"

extern char** environ;

namespace quibbo {
namespace {

bool& LaunchingFlag() {
  static bool launching = true;
  return launching;
}

std::vector<DesktopOpener::Request>& Requests() {
  static std::vector<DesktopOpener::Request> requests;
  return requests;
}

// Starts `program target` as its own process. The opener exits soon after handing the
// target on; a detached waiter reaps it so no zombie is left behind.
bool Spawn(const std::string& program, const std::string& target) {
  std::vector<char*> argv = {const_cast<char*>(program.c_str()), const_cast<char*>(target.c_str()), nullptr};
  pid_t pid = -1;
  int failed = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
  if (failed != 0) {
    engine::LogError("cannot start " + program + ": " + std::strerror(failed));
    return false;
  }
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  return true;
}

}  // namespace

bool DesktopOpener::OpenURL(const std::string& url) {
  Requests().push_back({Request::Kind::Url, url});
  if (!LaunchingFlag()) {
    engine::LogInfo("open address (not launched): " + url);
    return true;
  }
  if (SDL_OpenURL(url.c_str()) != 0) {
    engine::LogError("cannot open " + url + ": " + SDL_GetError());
    return false;
  }
  return true;
}

bool DesktopOpener::OpenFolder(const std::string& path) {
  Requests().push_back({Request::Kind::Folder, path});
  if (!LaunchingFlag()) {
    engine::LogInfo("open folder (not launched): " + path);
    return true;
  }
  // An absolute path can never be taken for one of the opener's options.
  std::error_code ec;
  std::string absolute = std::filesystem::absolute(path, ec).string();
  return Spawn(folderProgram, ec ? path : absolute);
}

void DesktopOpener::SetLaunching(bool launching) { LaunchingFlag() = launching; }
bool DesktopOpener::Launching() { return LaunchingFlag(); }

const std::vector<DesktopOpener::Request>& DesktopOpener::History() { return Requests(); }
void DesktopOpener::ClearHistory() { Requests().clear(); }

}  // namespace quibbo
