#include "net/remote_config/server_address.h"

#include <charconv>

namespace net::remote_config {
namespace {

bool ValidHost(std::string_view host) {
  if (host.empty() || host.size() > 253) return false;
  for (char c : host) {
    bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '.';
    if (!ok) return false;
  }
  return true;
}

bool ValidPort(std::string_view port) {
  int value = 0;
  auto res = std::from_chars(port.data(), port.data() + port.size(), value);
  // The parse must use up the whole text, so "80a" fails, as do an empty port, 0 and 65536.
  return res.ec == std::errc() && res.ptr == port.data() + port.size() && value >= 1 && value <= 65535;
}

// The path goes into the request line unescaped, so spaces, control characters and non-ASCII bytes
// are refused, along with the query and fragment marks.
bool ValidPath(std::string_view path) {
  for (char c : path) {
    if (c <= ' ' || c == '?' || c == '#' || c == '%' || static_cast<unsigned char>(c) >= 0x7f) return false;
  }
  return true;
}

}  // namespace

std::optional<ServerAddress> ParseServerAddress(std::string_view url) {
  constexpr std::string_view kScheme = "http://";
  if (url.substr(0, kScheme.size()) != kScheme) return std::nullopt;
  url.remove_prefix(kScheme.size());
  auto slash = url.find('/');
  std::string_view authority = url.substr(0, slash);
  std::string_view path = slash == std::string_view::npos ? std::string_view{} : url.substr(slash);
  while (!path.empty() && path.back() == '/') path.remove_suffix(1);

  ServerAddress out;
  auto colon = authority.rfind(':');
  out.host = std::string(authority.substr(0, colon));
  out.port = colon == std::string_view::npos ? "80" : std::string(authority.substr(colon + 1));
  out.basePath = std::string(path);
  if (!ValidHost(out.host) || !ValidPort(out.port) || !ValidPath(out.basePath)) return std::nullopt;
  return out;
}

}  // namespace net::remote_config
