/*
 * Keeps every value as text in one map. The typed setters format their value and pass it to
 * SetString, and the typed getters parse what GetJsonString finds, so the key check sits in those
 * two and in Remove. The constructor fills the map from the file; after that the disk is touched
 * only by Save, which writes the whole map, and by another Load.
 */
#include "game/storage/save_data_base.h"

#include <charconv>
#include <chrono>
#include <filesystem>

#include "base/file_util.h"

namespace quibbo {

namespace {

std::string_view TrimSpace(std::string_view text) {
  // A fixed list instead of std::isspace, so the locale has no say in what counts as space.
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return text;
}

// A whole number in the text, white space around it and a leading sign allowed.
template <class T>
std::optional<T> ParseNumber(std::string_view text) {
  text = TrimSpace(text);
  // std::from_chars accepts "-" but not "+", so a plus is dropped first. "+-5" keeps its plus and
  // fails instead of being read as -5.
  if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
  T value{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must use up the whole text: "12a" stops at the "a" and gives none. So does
  // "3000000000" as a 32-bit integer, through the range error.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

SaveDataBase::SaveDataBase(std::string folder, std::string fileName)
    : path_(std::move(folder)), fileName_(std::move(fileName)) {
  // Load builds its path from both names, so it must run after they are set.
  Load();
}

void SaveDataBase::CheckKey(const std::string& key) {
  if (key.empty()) throw InvalidKeyError();
}

void SaveDataBase::SetString(const std::string& key, std::string value) {
  CheckKey(key);
  saveDictionary_.Set(key, std::move(value));
}

std::string SaveDataBase::GetString(const std::string& key, const std::string& def) const {
  return GetJsonString(key).value_or(def);
}

std::optional<std::string> SaveDataBase::GetString(const std::string& key, std::nullopt_t) const {
  return GetJsonString(key);
}

void SaveDataBase::SetInt(const std::string& key, std::int32_t value) { SetString(key, std::to_string(value)); }

std::int32_t SaveDataBase::GetInt(const std::string& key, std::int32_t def) const {
  auto text = GetJsonString(key);
  if (!text) return def;
  return ParseNumber<std::int32_t>(*text).value_or(0);
}

void SaveDataBase::AddInt(std::int32_t value, const std::string& key) {
  // Added as unsigned because signed overflow is undefined: 2147483647 plus 1 is stored as
  // -2147483648.
  auto sum = static_cast<std::uint32_t>(value) + static_cast<std::uint32_t>(GetInt(key, 0));
  SetInt(key, static_cast<std::int32_t>(sum));
}

void SaveDataBase::SetFloat(const std::string& key, float value) {
  char buffer[32];
  // Writes the shortest text that reads back as the same float, "0.1" for 0.1f, whatever the
  // locale. That always fits in 32 characters, so the result's error code is not tested.
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  SetString(key, std::string(buffer, result.ptr));
}

float SaveDataBase::GetFloat(const std::string& key, float def) const {
  auto text = GetJsonString(key);
  if (!text) return def;
  return ParseNumber<float>(*text).value_or(0.0f);
}

void SaveDataBase::Remove(const std::string& key) {
  CheckKey(key);
  saveDictionary_.Erase(key);
}

bool SaveDataBase::ContainsKey(const std::string& key) const { return saveDictionary_.Contains(key); }

std::vector<std::string> SaveDataBase::Keys() const { return saveDictionary_.Keys(); }

void SaveDataBase::Clear() { saveDictionary_.Clear(); }

// Hands out a copy, so the result stays valid when the map changes later.
std::optional<std::string> SaveDataBase::GetJsonString(const std::string& key) const {
  CheckKey(key);
  const std::string* value = saveDictionary_.Find(key);
  if (value == nullptr) return std::nullopt;
  return *value;
}

std::string SaveDataBase::GetJson() const { return SaveJson(saveDictionary_); }

bool SaveDataBase::Save() const {
  auto bytes = EncodeSaveFile(saveDictionary_);
  // When encoding fails nothing is written, so the previous file stays as it was; both failures
  // share the log line below.
  base::Status written = bytes ? base::WriteFileAtomic(FullPath(), *bytes) : base::Fail("encryption failed");
  if (!written) {
    engine::LogError("cannot save " + FullPath() + ": " + written.Error().message + " (changes kept in memory)");
    return false;
  }
  return true;
}

void SaveDataBase::Load() {
  std::error_code ec;
  if (!std::filesystem::exists(FullPath(), ec)) return;
  auto bytes = base::ReadFile(FullPath());
  if (!bytes) {
    MoveAside("cannot be read");
    return;
  }
  auto decoded = DecodeSaveFile(*bytes);
  if (!decoded.map) {
    MoveAside(decoded.error);
    return;
  }
  // Memory is replaced only after the whole file has decoded, so a broken file never leaves half
  // its values here.
  saveDictionary_ = std::move(*decoded.map);
}

void SaveDataBase::MoveAside(const std::string& reason) {
  auto seconds =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  // The time in the name keeps files set aside in different seconds apart.
  std::string aside = FullPath() + ".broken-" + std::to_string(seconds);
  std::error_code ec;
  // The error_code form doesn't throw; a failed rename is only told in the log line.
  std::filesystem::rename(FullPath(), aside, ec);
  engine::LogError("save file " + FullPath() + " " + reason + "; " +
                   (ec ? "could not move it aside (" + ec.message() + ")" : "moved to " + aside) +
                   ", starting empty");
  // Matters when Load runs again on a filled store: the old values must not pass for the file's.
  saveDictionary_.Clear();
}

}  // namespace quibbo
