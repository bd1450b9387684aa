/*
 * Holds the preferences in a map that the constructor fills from the file and Save() writes back
 * as a whole. Setting or deleting a key changes only the map, so the change reaches the disk with
 * the next Save().
 */
#include "engine/prefs.h"

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>

#include "base/file_util.h"
#include "engine/device.h"
#include "engine/log.h"

namespace engine {

Prefs::Prefs(std::string path) : path_(std::move(path)) {
  auto bytes = base::ReadFile(path_);
  // A file that can't be read leaves the preferences empty, without a log line.
  if (!bytes) return;
  // With exceptions off, a syntax error yields a discarded value, which the is_object() test
  // catches together with valid JSON of another kind, such as an array.
  auto json = nlohmann::json::parse(*bytes, nullptr, /*allow_exceptions=*/false);
  if (!json.is_object()) {
    LogError("preferences file " + path_ + " is not a JSON object; moved aside, starting empty");
    std::error_code ec;
    // The error_code overload doesn't throw, so a failed rename still leaves usable, empty
    // preferences.
    std::filesystem::rename(path_, path_ + ".broken", ec);
    return;
  }
  for (auto& [key, value] : json.items()) {
    // Numbers, booleans and nested values are left out, so the next Save() writes the file without
    // them.
    if (value.is_string()) values_[key] = value.get<std::string>();
  }
}

std::optional<std::string> Prefs::Get(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

std::string Prefs::GetString(const std::string& key, const std::string& def) const {
  return Get(key).value_or(def);
}

bool Prefs::HasKey(const std::string& key) const { return values_.count(key) != 0; }

void Prefs::SetString(const std::string& key, const std::string& value) { values_[key] = value; }

void Prefs::DeleteKey(const std::string& key) { values_.erase(key); }

bool Prefs::Save() const {
  nlohmann::json json = nlohmann::json::object();
  for (const auto& [key, value] : values_) json[key] = value;
  base::Status written = base::WriteFileAtomic(path_, json.dump());
  if (!written) {
    LogError("cannot save preferences: " + written.Error().message);
    return false;
  }
  return true;
}

namespace {
std::unique_ptr<Prefs>& PrefsSlot() {
  static std::unique_ptr<Prefs> prefs;
  return prefs;
}
}  // namespace

Prefs& PlayerPrefs() {
  auto& slot = PrefsSlot();
  // The data folder is looked up only when the slot is empty; a later change of folder needs
  // ResetPlayerPrefs() to take effect.
  if (!slot) slot = std::make_unique<Prefs>(DataDir() + "/prefs.json");
  return *slot;
}

void ResetPlayerPrefs() { PrefsSlot().reset(); }

}  // namespace engine
