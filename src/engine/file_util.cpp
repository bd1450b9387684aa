/*
 * Reads whole files and replaces them through a temporary file, reporting failures as values
 * rather than exceptions of its own.
 */
#include "engine/file_util.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace engine {

std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

std::string WriteFileAtomic(const std::string& path, std::string_view bytes) {
  // The same folder means the same file system, which rename needs to replace the target in one
  // step.
  std::string temp = path + ".tmp";
  // Truncates a leftover temporary file from an interrupted run; a newly created one is open to
  // its owner only.
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return "cannot create " + temp + ": " + std::strerror(errno);
  std::size_t done = 0;
  while (done < bytes.size()) {
    // May write fewer bytes than asked, so the loop goes on from `done`.
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Built before the cleanup calls, which may overwrite errno.
      std::string reason = "cannot write " + temp + ": " + std::strerror(errno);
      ::close(fd);
      ::unlink(temp.c_str());
      return reason;
    }
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    std::string reason = "cannot flush " + temp + ": " + std::strerror(errno);
    ::unlink(temp.c_str());
    return reason;
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    std::string reason = "cannot replace " + path + ": " + std::strerror(errno);
    ::unlink(temp.c_str());
    return reason;
  }
  return {};
}

}  // namespace engine
