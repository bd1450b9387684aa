// The game's persistent values: a static facade over the one SaveDataBase of the
// process, created on first use in the persistent data folder with the install
// key. Callers change a value and then call Save at once. The key contract
// (InvalidKeyError for an empty key) is that of SaveDataBase.
//
// The install id lives in engine::PlayerPrefs() under "id" (32 lowercase hex
// digits, made once per install, never logged), with a second copy written
// once to "install-id" in the data folder and read when the preferences are
// broken; the file key is its characters 4..14 followed by the settings'
// 5-character suffix.
//
// Main thread only; no locks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/storage/save_data_base.h"

namespace quibbo {

class KvSaveData {
 public:
  using SaveDataBase = quibbo::SaveDataBase;

  KvSaveData() = delete;

  static void SetString(const std::string& key, std::string value) { Store().SetString(key, std::move(value)); }
  static std::string GetString(const std::string& key, const std::string& def) {
    return Store().GetString(key, def);
  }
  static std::optional<std::string> GetString(const std::string& key, std::nullopt_t none) {
    return Store().GetString(key, none);
  }
  static void SetInt(const std::string& key, std::int32_t value) { Store().SetInt(key, value); }
  static std::int32_t GetInt(const std::string& key, std::int32_t def) { return Store().GetInt(key, def); }
  static void AddInt(std::int32_t value, const std::string& key) { Store().AddInt(value, key); }
  static void SetFloat(const std::string& key, float value) { Store().SetFloat(key, value); }
  static float GetFloat(const std::string& key, float def) { return Store().GetFloat(key, def); }
  template <class T>
  static void SetList(const std::string& key, const std::vector<T>& list) {
    Store().SetList(key, list);
  }
  template <class T>
  static std::vector<T> GetList(const std::string& key, std::vector<T> def) {
    return Store().GetList(key, std::move(def));
  }
  template <class T>
  static void SetClass(const std::string& key, const T& record) {
    Store().SetClass(key, record);
  }
  template <class T>
  static T GetClass(const std::string& key, T def) {
    return Store().GetClass(key, std::move(def));
  }
  static void Remove(const std::string& key) { Store().Remove(key); }
  static bool ContainsKey(const std::string& key) { return Store().ContainsKey(key); }
  static std::vector<std::string> Keys() { return Store().Keys(); }
  static void Clear() { Store().Clear(); }
  // False (with an error line) when the file could not be written; memory keeps the change.
  static bool Save() { return Store().Save(); }
  static std::string GetJson() { return Store().GetJson(); }

  // Makes sure the install id exists and sets the install key into Crypt. Of the
  // preferences' id and its second copy, the one that opens an existing save
  // file wins (the preferences are repaired); a new id is made only when
  // neither is readable, and then the old save is kept aside, never replaced.
  // One log line tells what was repaired.
  static void InitGuidKey();

  // The store, created on first use.
  static SaveDataBase& Store();

  // Drops the store, the key and the read settings, so the next call starts over
  // from the current data folder and environment (tests).
  static void ResetForTesting();
};

}  // namespace quibbo
