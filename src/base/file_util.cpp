/*
 * Reads and replaces whole files. A write runs create, write, flush, close, rename in that order,
 * and a failure once the temporary file is open unlinks it and returns the error.
 */
#include "base/file_util.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace base {
namespace {

// Reads errno, so call it before any cleanup that could overwrite it.
Error IoFailure(const std::string& step, const std::string& path) {
  return Fail(kIoError, step + " " + path + ": " + std::strerror(errno));
}

}  // namespace

std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

Status WriteFileAtomic(const std::string& path, std::string_view bytes) {
  std::string temp = path + ".tmp";
  // Owner-only: the stores hold sign-in state and per-player data.
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return IoFailure("cannot create", temp);
  std::size_t done = 0;
  // A write may take fewer bytes than asked: if 4 of 10 are taken, the next call starts at offset
  // 4 with 6 left.
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      Error failure = IoFailure("cannot write", temp);
      ::close(fd);
      ::unlink(temp.c_str());
      return failure;
    }
    done += static_cast<std::size_t>(n);
  }
  bool synced = ::fsync(fd) == 0;
  Error failure = synced ? Error{} : IoFailure("cannot flush", temp);
  // Closes even after a failed flush, whose error is then the one kept.
  if (::close(fd) != 0 && synced) {
    synced = false;
    failure = IoFailure("cannot flush", temp);
  }
  if (!synced) {
    ::unlink(temp.c_str());
    return failure;
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    Error failure = IoFailure("cannot replace", path);
    ::unlink(temp.c_str());
    return failure;
  }
  return OkStatus();
}

}  // namespace base
