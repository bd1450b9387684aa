// Request targets as the server splits them: the query string's parameters,
// percent escapes, and the backend's query decoder over them. Decoding never
// grows a text and a parameter decodes to what its escapes say.
#include "server/http/url_query.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include "server/backend/query_decoder.h"

namespace {

void Require(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string target(reinterpret_cast<const char*>(data), size);
  auto params = server::http::ParseQueryString(target);
  for (const auto& [name, value] : params) Require(name.size() + value.size() <= target.size());
  Require(server::http::PercentDecode(target).size() <= target.size());
  (void)server::backend::DecodeQuery("Doodle", params);
  // Every byte escaped comes back as itself.
  static const char* kHex = "0123456789ABCDEF";
  std::string escaped;
  for (unsigned char c : target) {
    escaped += '%';
    escaped += kHex[c >> 4];
    escaped += kHex[c & 15];
  }
  Require(server::http::PercentDecode(escaped) == target);
  return 0;
}
