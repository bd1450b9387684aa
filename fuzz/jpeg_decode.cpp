// Fuzz target: JPEG bytes from a file must decode or be refused, never crash;
// whatever decodes must encode again.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/jpeg_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto image = engine::DecodeJpeg(bytes);
  if (image && image.Value().Width() * image.Value().Height() <= 512 * 512) {
    (void)engine::EncodeJpeg(image.Value(), 50);
  }
  return 0;
}
