// The save file's format, shared by the writer and the reader:
//
//   file        UTF-8 BOM (EF BB BF), one line of Base64 (standard alphabet, "="
//               padding) of the ciphertext, then "\n"
//   ciphertext  AES-128-CBC, key = Crypt::AesKey(), IV = Crypt::AesIV(); the
//               plaintext is filled with zero bytes to whole blocks (none added
//               when it already is whole blocks)
//   plaintext   compact JSON of Serialization<string, string>:
//               {"keys":["k1",...],"values":["v1",...]}, pairs in map order
//
// Reading skips the BOM and white space around the Base64 text and ignores the
// trailing zero bytes. Pure functions over the current Crypt key; main thread only.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/storage/insertion_map.h"

namespace quibbo {

using SaveMap = InsertionMap<std::string, std::string>;

// The plaintext JSON of the map.
std::string SaveJson(const SaveMap& map);

// The whole file's bytes for the map; none only if the cipher fails.
std::optional<std::string> EncodeSaveFile(const SaveMap& map);

struct DecodedSaveFile {
  std::optional<SaveMap> map;  // none when the bytes are not a save file for the current key
  std::string error;           // why, when map is none
};
DecodedSaveFile DecodeSaveFile(std::string_view bytes);

}  // namespace quibbo
