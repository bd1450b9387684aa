// Key-value preferences of string values, stored as one JSON object in
// <data-dir>/prefs.json. The save store keeps the install identifier ("id") here.
// Main thread only.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace engine {

class Prefs {
 public:
  // Loads the file at `path` if it exists; a broken file is logged and kept aside.
  explicit Prefs(std::string path);

  std::optional<std::string> Get(const std::string& key) const;
  std::string GetString(const std::string& key, const std::string& def = "") const;
  bool HasKey(const std::string& key) const;
  void SetString(const std::string& key, const std::string& value);
  void DeleteKey(const std::string& key);
  // Writes the file (temporary file and rename); false with an error line on failure.
  bool Save() const;

  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  std::map<std::string, std::string> values_;
};

// The process's preferences under the current data folder, loaded on first use.
Prefs& PlayerPrefs();
// Drops the loaded preferences so the next PlayerPrefs() reads the data folder afresh (tests).
void ResetPlayerPrefs();

}  // namespace engine
