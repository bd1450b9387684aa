// Hands an address or a folder to the desktop: addresses through SDL's URL opener
// (browser or store app), folders through the desktop's opener program started
// with the path as its one argument, never through a shell. Headless runs and
// tests turn launching off: requests are then only logged and remembered.
// Main thread only.
#pragma once

#include <string>
#include <vector>

namespace quibbo {

class DesktopOpener {
 public:
  struct Request {
    enum class Kind { Url, Folder } kind;
    std::string target;
  };

  DesktopOpener() = delete;

  // The program that opens folders ("xdg-open"), found on PATH; a setting.
  static inline std::string folderProgram = "xdg-open";

  // False when launching is on and the opener could not be started.
  static bool OpenURL(const std::string& url);
  static bool OpenFolder(const std::string& path);

  static void SetLaunching(bool launching);
  static bool Launching();

  // Every request since the start (or the last ClearHistory), launched or not.
  static const std::vector<Request>& History();
  static void ClearHistory();
};

}  // namespace quibbo
