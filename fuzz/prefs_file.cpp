// The files the game reads back from its data folder at start: prefs.json
// (any bytes) through the preferences, and the install id chosen from it and
// its second copy. Nothing may crash, and the store always ends with a
// well-formed install id in the preferences.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "base/file_util.h"
#include "engine/device.h"
#include "engine/prefs.h"
#include "game/storage/kv_save_data.h"

namespace {

void Require(bool condition) {
  if (!condition) __builtin_trap();
}

// Removed when the process ends, so a replay leaves nothing behind.
struct TempFolder {
  std::string path;
  ~TempFolder() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
};

const std::string& Folder() {
  static TempFolder temp;
  static const std::string folder = [] {
    auto path = std::filesystem::temp_directory_path() / ("quibbo-fuzz-prefs-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    engine::Device().dataDir = path.string();
    engine::ResetDataDir();
    temp.path = path.string();
    return path.string();
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& folder = Folder();
  std::string bytes(reinterpret_cast<const char*>(data), size);
  // The first half as prefs.json, the rest as the install id's second copy.
  Require(base::WriteFileAtomic(folder + "/prefs.json", bytes.substr(0, size / 2)).Ok());
  Require(base::WriteFileAtomic(folder + "/install-id", bytes.substr(size / 2)).Ok());
  engine::ResetPlayerPrefs();
  quibbo::KvSaveData::ResetForTesting();
  quibbo::KvSaveData::InitGuidKey();
  std::string id = engine::PlayerPrefs().GetString("id");
  Require(id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos);
  engine::ResetPlayerPrefs();
  quibbo::KvSaveData::ResetForTesting();
  return 0;
}
