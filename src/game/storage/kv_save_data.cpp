#include "game/storage/kv_save_data.h"

#include <openssl/rand.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string_view>

#include "base/file_util.h"
#include "engine/device.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "game/storage/crypt.h"
#include "game/storage/save_settings.h"

namespace quibbo {

namespace {

constexpr const char* kInstallIdPref = "id";
// The second copy of the install id, beside prefs.json: written once, read
// when the preferences are broken, so that one damaged file never loses the
// key of the save file (and with it the player's account).
constexpr const char* kInstallIdCopy = "/install-id";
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

// The only form MakeInstallId writes.
bool IsInstallId(std::string_view id) {
  return id.size() == 32 &&
         std::all_of(id.begin(), id.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::optional<std::string> ReadIdCopy() {
  auto bytes = base::ReadFile(engine::DataDir() + kInstallIdCopy);
  if (!bytes) return std::nullopt;
  std::string_view text(*bytes);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
  if (!IsInstallId(text)) return std::nullopt;
  return std::string(text);
}

void SetInstallKey(const std::string& id) {
  Crypt::SetKey16(id.substr(kIdKeyStart, kIdKeyLength) + CurrentSaveSettings().keySuffix);
}

std::string SaveFilePath() {
  const auto& settings = CurrentSaveSettings();
  return engine::DataDir() + "/" + settings.company + "." + settings.product + ".data.json";
}

// Whether the save file decrypts with the key of `id` (leaves that key set).
bool SaveDecryptsWith(const std::string& id) {
  SetInstallKey(id);
  auto bytes = base::ReadFile(SaveFilePath());
  return bytes && DecodeSaveFile(*bytes).map.has_value();
}

}  // namespace

void KvSaveData::InitGuidKey() {
  auto& prefs = engine::PlayerPrefs();
  auto stored = prefs.Get(kInstallIdPref);
  std::optional<std::string> fromPrefs;
  if (stored && IsInstallId(*stored)) fromPrefs = stored;
  std::optional<std::string> fromCopy = ReadIdCopy();
  std::error_code ec;
  bool saveExists = std::filesystem::exists(SaveFilePath(), ec);

  // The id whose key opens the save file wins; a save that opens with none of
  // them is damaged itself, and the preferences' id stays.
  std::string id;
  if (saveExists) {
    for (const auto& candidate : {fromPrefs, fromCopy}) {
      if (candidate && id.empty() && SaveDecryptsWith(*candidate)) id = *candidate;
    }
  }
  if (id.empty()) id = fromPrefs ? *fromPrefs : fromCopy ? *fromCopy : "";

  // One line says what happened; the id itself is never logged.
  if (id.empty()) {
    id = MakeInstallId();
    if (stored || saveExists) {
      engine::LogError(std::string("install id: the preferences hold ") + (stored ? "a damaged one" : "none") +
                       " and there is no second copy; making a new one" +
                       (saveExists ? " (the save file, which needs the old one, will be kept aside)" : ""));
    }
  } else if (!fromPrefs || *fromPrefs != id) {
    engine::LogError(std::string("install id: the preferences hold ") +
                     (!stored     ? "none"
                      : fromPrefs ? "another one than the save file's"
                                  : "a damaged one") +
                     "; restored from its second copy");
  }
  if (!stored || *stored != id) {
    prefs.SetString(kInstallIdPref, id);
    prefs.Save();
  }
  if (!fromCopy) {  // written once: missing (or unreadable) only
    base::Status written = base::WriteFileAtomic(engine::DataDir() + kInstallIdCopy, id + "\n");
    if (!written) engine::LogError("install id: cannot write its second copy: " + written.Message());
  }
  SetInstallKey(id);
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
