// Fuzz target for the room message decoder: any bytes must decode or be
// refused with a code, never crash; what decodes must survive an encode and a
// second decode unchanged (keys may come in any order, so bytes may differ).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "net/rooms/codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (const net::rooms::WireLimits& limits : {net::rooms::WireLimits(), net::rooms::WireLimits::FormatMaximum()}) {
    net::rooms::DecodeResult result = net::rooms::Decode(bytes, limits);
    if (!result.Ok()) {
      if (result.error == net::rooms::ErrorCode::Ok) std::abort();
      continue;
    }
    net::rooms::DecodeResult again = net::rooms::Decode(net::rooms::Encode(*result.message), limits);
    if (!again.Ok() || !(*again.message == *result.message)) std::abort();
  }
  return 0;
}
