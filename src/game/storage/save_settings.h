// Build settings of the save file: the cipher's IV, the install key's suffix and
// default key, and the company and product names in the file name. Files written
// with one IV and suffix can only be read back with the same ones.
// The environment variables QUIBBO_SAVE_IV (16 ASCII characters) and
// QUIBBO_SAVE_KEY_SUFFIX (5 ASCII characters) replace the IV and the suffix; a
// value of the wrong length is reported and the default kept.
// Main thread only.
#pragma once

#include <string>

namespace quibbo {

struct SaveSettings {
  std::string aesIV;       // 16 ASCII characters
  std::string keySuffix;   // 5 ASCII characters, appended to 11 characters of the install id
  std::string defaultKey;  // 16 ASCII characters, the key before the install key is set
  std::string company;     // engine::Device().company
  std::string product;     // engine::Device().product
};

inline constexpr std::size_t kAesIVLength = 16;
inline constexpr std::size_t kKeySuffixLength = 5;

// Read once from the defaults, the environment and the device facts.
const SaveSettings& CurrentSaveSettings();
// Forgets the read settings so the next call reads them afresh (tests).
void ResetSaveSettings();

}  // namespace quibbo
