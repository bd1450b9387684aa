/*
 * Assembles the save settings on the first request, from built-in defaults, two environment
 * variables and the device facts, and returns the same stored object until a reset empties the
 * slot.
 */
#include "game/storage/save_settings.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "engine/device.h"
#include "engine/log.h"

namespace quibbo {

namespace {

constexpr const char* kDefaultIV = "qB4w9Lm2Zr7Tx0Ke";
constexpr const char* kDefaultSuffix = "Qb5Fn";
constexpr const char* kDefaultKey = "QuibboSaveKey16!";

// Where char is signed, bytes from 0x80 up are negative and fail the first test; where it is
// unsigned they fail the second.
bool IsPrintableAscii(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

// The variable's value when it is set and valid; the value itself is never logged.
std::string FromEnvironment(const char* name, std::size_t length, std::string fallback) {
  const char* value = std::getenv(name);
  if (value == nullptr) return fallback;
  std::string text(value);
  if (text.size() != length || !IsPrintableAscii(text)) {
    engine::LogError(std::string(name) + " must be " + std::to_string(length) +
                     " ASCII characters; using the built-in value");
    return fallback;
  }
  return text;
}

std::optional<SaveSettings>& Slot() {
  static std::optional<SaveSettings> settings;
  return settings;
}

}  // namespace

const SaveSettings& CurrentSaveSettings() {
  auto& slot = Slot();
  if (!slot) {
    SaveSettings settings;
    settings.aesIV = FromEnvironment("QUIBBO_SAVE_IV", kAesIVLength, kDefaultIV);
    settings.keySuffix = FromEnvironment("QUIBBO_SAVE_KEY_SUFFIX", kKeySuffixLength, kDefaultSuffix);
    settings.defaultKey = kDefaultKey;
    settings.company = engine::Device().company;
    settings.product = engine::Device().product;
    slot = std::move(settings);
  }
  return *slot;
}

// References handed out by CurrentSaveSettings() point into the slot and dangle after this, so
// fetch the settings again rather than keeping one across a reset.
void ResetSaveSettings() { Slot().reset(); }

}  // namespace quibbo
