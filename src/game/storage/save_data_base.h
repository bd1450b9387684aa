// The save store: a few string values by key, kept in memory and written as a
// whole, encrypted, to one file on Save (format in save_file.h). Set operations
// change memory only.
//
// Key contract: every operation taking a key, except ContainsKey, throws
// InvalidKeyError ("invalid key!!") for an empty key and changes nothing. That
// exception is the store's only one; game code passes fixed keys, so it marks a
// programming error at the call site.
//
// Main thread only; no locks.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log.h"
#include "game/storage/save_file.h"
#include "game/storage/serialization.h"

namespace quibbo {

class InvalidKeyError : public std::invalid_argument {
 public:
  InvalidKeyError() : std::invalid_argument("invalid key!!") {}
};

class SaveDataBase {
 public:
  // `folder` ends in "/"; runs Load.
  SaveDataBase(std::string folder, std::string fileName);

  const std::string& Path() const { return path_; }
  void Path(std::string folder) { path_ = std::move(folder); }
  const std::string& FileName() const { return fileName_; }
  void FileName(std::string name) { fileName_ = std::move(name); }
  std::string FullPath() const { return path_ + fileName_; }

  void SetString(const std::string& key, std::string value);
  std::string GetString(const std::string& key, const std::string& def) const;
  // None when the key is absent.
  std::optional<std::string> GetString(const std::string& key, std::nullopt_t) const;
  void SetInt(const std::string& key, std::int32_t value);
  // The default when absent, 0 when the text is not a 32-bit integer.
  std::int32_t GetInt(const std::string& key, std::int32_t def) const;
  // Stores value + GetInt(key, 0), wrapping. The value comes first here only.
  void AddInt(std::int32_t value, const std::string& key);
  void SetFloat(const std::string& key, float value);
  // The default when absent, 0 when the text is not a number.
  float GetFloat(const std::string& key, float def) const;

  template <class T>
  void SetList(const std::string& key, const std::vector<T>& list) {
    SetString(key, Serialization<T>(list).ToJson());
  }
  // The default when absent; also (with an error line) when the text is not a list of T.
  template <class T>
  std::vector<T> GetList(const std::string& key, std::vector<T> def) const {
    auto text = GetJsonString(key);
    if (!text) return def;
    auto form = Serialization<T>::FromJson(*text);
    if (!form) return Unreadable(key, std::move(def));
    return form->target;
  }

  // T converts to and from nlohmann::json (to_json / from_json).
  template <class T>
  void SetClass(const std::string& key, const T& record) {
    SetString(key, serialization_detail::Dump(nlohmann::json(record)));
  }
  template <class T>
  T GetClass(const std::string& key, T def) const {
    auto text = GetJsonString(key);
    if (!text) return def;
    auto json = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
    try {
      if (!json.is_discarded()) return json.template get<T>();
    } catch (const nlohmann::json::exception&) {
    }
    return Unreadable(key, std::move(def));
  }

  void Remove(const std::string& key);
  bool ContainsKey(const std::string& key) const;
  std::vector<std::string> Keys() const;
  void Clear();

  // Rewrites the file (temporary file, flush, rename). On failure: an error line,
  // false, and memory keeps every change.
  bool Save() const;
  // The plaintext JSON of the whole store, as Save would encrypt it.
  std::string GetJson() const;
  // The raw stored text, or none when absent.
  std::optional<std::string> GetJsonString(const std::string& key) const;

  // Reads the file into memory. No file: empty. A file that cannot be decoded is
  // renamed to "<file>.broken-<unix time>", an error is logged and the store
  // starts empty, so the next Save writes a good file.
  void Load();

 private:
  static void CheckKey(const std::string& key);
  template <class T>
  static T Unreadable(const std::string& key, T def) {
    engine::LogError("save value \"" + key + "\" is not readable as the requested type; using the default");
    return def;
  }
  void MoveAside(const std::string& reason);

  std::string path_;
  std::string fileName_;
  SaveMap saveDictionary_;
};

}  // namespace quibbo
