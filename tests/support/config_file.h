// Writes remote configuration files for tests: whole files, and edits that keep
// the file's modification time and size so that only a reload request sees them.
// Main thread only.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

namespace quibbo::testing {

inline void WriteConfigFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Replaces the content (same length expected) and puts the old times back.
inline bool RewriteKeepingStamp(const std::string& path, const std::string& text) {
  struct stat before {};
  if (::stat(path.c_str(), &before) != 0) return false;
  WriteConfigFile(path, text);
  const timespec times[2] = {before.st_atim, before.st_mtim};
  return ::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

}  // namespace quibbo::testing
