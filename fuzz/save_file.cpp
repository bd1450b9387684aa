// Reads arbitrary bytes as a save file (and as the store's plaintext JSON); a
// file that decodes must survive writing and reading back unchanged. Uses the
// built-in key, as a store before its install key is set.
#include "game/storage/save_file.h"

#include <cstdint>
#include <string_view>

#include "game/storage/serialization.h"

namespace {

void Require(bool condition) {
  if (!condition) __builtin_trap();
}

void CheckRoundTrip(const quibbo::SaveMap& map) {
  auto encoded = quibbo::EncodeSaveFile(map);
  Require(encoded.has_value());
  auto again = quibbo::DecodeSaveFile(*encoded);
  // A parsed map holds only valid UTF-8, so nothing is replaced on the way back.
  Require(again.map.has_value() && *again.map == map);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto decoded = quibbo::DecodeSaveFile(bytes);
  Require(decoded.map.has_value() || !decoded.error.empty());
  if (decoded.map) CheckRoundTrip(*decoded.map);

  auto form = quibbo::Serialization<std::string, std::string>::FromJson(bytes);
  if (form) CheckRoundTrip(form->ToDictionary());
  return 0;
}
