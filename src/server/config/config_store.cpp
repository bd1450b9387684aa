/*
 * Keeps one immutable snapshot of the parsed file and replaces it whole. Current compares the
 * file's stamp with the last one tried and loads only on a difference or a request, all under one
 * mutex, so callers wait while a reload runs. A snapshot already handed out stays valid through
 * its shared_ptr.
 */
#include "server/config/config_store.h"

#include <openssl/evp.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace server::config {
namespace {

std::optional<std::string> ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(out).str();
}

}  // namespace

// SHA-256 gives 32 bytes; the first 16 become 32 hex digits, 34 characters with the quotes.
std::string ContentTag(std::string_view content) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  EVP_Digest(content.data(), content.size(), digest, &len, EVP_sha256(), nullptr);
  static const char* hex = "0123456789abcdef";
  std::string tag = "\"";
  // Half the digest is plenty to tell file versions apart.
  for (unsigned int i = 0; i < len / 2; ++i) {
    tag += hex[digest[i] >> 4];
    tag += hex[digest[i] & 15];
  }
  tag += '"';
  return tag;
}

ConfigStore::ConfigStore(std::string path, Logger log) : path_(std::move(path)), log_(std::move(log)) {}

ConfigStore::Stamp ConfigStore::ReadStamp() const {
  struct stat st {};
  // A file that cannot be examined gets the stamp {-1, -1}, so its disappearance counts as one
  // change and is not retried on each call.
  if (::stat(path_.c_str(), &st) != 0) return {};
  return {static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec,
          static_cast<long long>(st.st_size)};
}

base::Status ConfigStore::Load() {
  std::lock_guard lock(mutex_);
  return LoadLocked(ReadStamp());
}

base::Status ConfigStore::LoadLocked(const Stamp& stamp) {
  // Recorded before the read, whatever its outcome. As the stamp was also taken before it, a write
  // that lands in between shows up as a difference at the next Current.
  tried_ = stamp;
  auto content = ReadWhole(path_);
  base::Result<net::remote_config::ConfigValues> parsed = content
                                                              ? net::remote_config::ParseConfigDocument(*content)
                                                              : base::Fail(base::kIoError, "cannot read the file");
  if (!parsed) {
    const std::string& error = parsed.Error().message;
    log_(LogLevel::Error, "remote configuration " + path_ + " refused: " + error +
                              (current_ ? "; still serving the last good values" : ""));
    return parsed.Error();
  }
  auto next = std::make_shared<Snapshot>();
  next->etag = ContentTag(*content);
  if (current_ && current_->etag == next->etag) return base::OkStatus();
  next->values = std::move(parsed).Value();
  next->body = net::remote_config::EncodeFetchBody(next->values, next->etag);
  log_(LogLevel::Info, "remote configuration " + path_ + " loaded: " + std::to_string(next->values.size()) +
                           " keys, ETag " + next->etag);
  current_ = std::move(next);
  return base::OkStatus();
}

std::shared_ptr<const Snapshot> ConfigStore::Current() {
  std::lock_guard lock(mutex_);
  Stamp stamp = ReadStamp();
  // The exchange stands first so that a pending request is consumed even when the stamp has
  // changed too; otherwise the next call would load again.
  if (reloadRequested_.exchange(false) || !(stamp == tried_))
    (void)LoadLocked(stamp);  // a refused file was logged; the last good values stay
  return current_;
}

}  // namespace server::config
