// The remote configuration decoders of outside input: the service's answers as
// the client reads them, configuration documents as the server reads them,
// and the entries of the client's cache file.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "net/remote_config/config_value.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto body = net::remote_config::DecodeFetchBody(text)) {
    for (const auto& [key, value] : body->values) {
      (void)value.AsLong();
      (void)value.AsDouble();
      (void)value.AsString();
    }
    (void)net::remote_config::EncodeFetchBody(body->values, body->etag);
  }
  (void)net::remote_config::DecodeThrottledBody(text);
  (void)net::remote_config::ParseConfigDocument(text);
  // The client's cache file keeps its values in the same entry form.
  auto cache = nlohmann::json::parse(text, nullptr, false);
  if (!cache.is_discarded()) (void)net::remote_config::EntriesFromJson(cache);
  (void)net::remote_config::LeadingDecimal(text);
  return 0;
}
