#include "game/storage/kv_save_data.h"

#include <openssl/rand.h>

#include <memory>
#include <random>

#include "engine/device.h"
#include "engine/prefs.h"
#include "game/storage/crypt.h"
#include "game/storage/save_settings.h"

namespace quibbo {

namespace {

constexpr const char* kInstallIdPref = "id";
constexpr std::size_t kIdKeyStart = 4;
constexpr std::size_t kIdKeyLength = 11;

std::unique_ptr<SaveDataBase>& StoreSlot() {
  static std::unique_ptr<SaveDataBase> store;
  return store;
}

// A random version-4 GUID as 32 lowercase hex digits without hyphens.
std::string MakeInstallId() {
  unsigned char bytes[16];
  if (RAND_bytes(bytes, sizeof bytes) != 1) {
    std::random_device device;
    for (auto& b : bytes) b = static_cast<unsigned char>(device());
  }
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  for (unsigned char b : bytes) {
    id += kHex[b >> 4];
    id += kHex[b & 15];
  }
  return id;
}

}  // namespace

void KvSaveData::InitGuidKey() {
  auto& prefs = engine::PlayerPrefs();
  std::string id = prefs.GetString(kInstallIdPref);
  // An id too short to hold the key's characters cannot have come from us; a
  // new one makes the old file unreadable, and Load then moves it aside.
  if (id.size() < kIdKeyStart + kIdKeyLength) {
    if (!id.empty()) engine::LogError("install id in the preferences is damaged; making a new one");
    id = MakeInstallId();
    prefs.SetString(kInstallIdPref, id);
    prefs.Save();
  }
  Crypt::SetKey16(id.substr(kIdKeyStart, kIdKeyLength) + CurrentSaveSettings().keySuffix);
}

SaveDataBase& KvSaveData::Store() {
  auto& slot = StoreSlot();
  if (!slot) {
    InitGuidKey();
    const auto& settings = CurrentSaveSettings();
    slot = std::make_unique<SaveDataBase>(engine::DataDir() + "/",
                                          settings.company + "." + settings.product + ".data.json");
  }
  return *slot;
}

void KvSaveData::ResetForTesting() {
  StoreSlot().reset();
  Crypt::ResetKey();
  ResetSaveSettings();
}

}  // namespace quibbo
