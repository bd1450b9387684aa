/*
 * Builds paths from the environment and from the running program's own location, falling back step
 * by step when a source is missing.
 */
#include "base/paths.h"

#include <cstdlib>
#include <filesystem>

namespace base {

namespace fs = std::filesystem;

std::string UserDataDir(std::string_view name) {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // The XDG rules ignore a relative XDG_DATA_HOME.
  if (xdg && xdg[0] == '/') return (fs::path(xdg) / name).string();
  const char* home = std::getenv("HOME");
  // An empty HOME counts as unset, otherwise the result would be a relative ".local/share" path.
  if (home && home[0] != '\0') return (fs::path(home) / ".local" / "share" / name).string();
  return (fs::path(".") / name).string();
}

std::string ProgramDir() {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : self.parent_path().string();
}

std::string FindShippedFile(std::string_view name) {
  std::string start = ProgramDir();
  if (start.empty()) return {};
  std::error_code ec;
  for (fs::path dir = start;; dir = dir.parent_path()) {
    for (const char* sub : {"assets", "share/quibbo"}) {
      fs::path candidate = dir / sub / name;
      // The error_code overload makes a missing or unreadable candidate count as not found rather
      // than throw.
      if (fs::is_regular_file(candidate, ec)) return candidate.string();
    }
    // The root is its own parent, so the search ends here after trying "/" too.
    if (dir == dir.parent_path()) break;
  }
  return {};
}

}  // namespace base
