/*
 * Reads typed values by key from the client in a shared slot and keeps the word lists parsed from
 * them. Scalar accessors ask the client at each call, so they follow a new activation at once,
 * while the lists change only when FetchComplete runs. Until then the lists are empty.
 */
#include "game/config/fb_remote_config.h"

#include "engine/log.h"
#include "game/config/fb_updates.h"
#include "game/frame/util.h"

namespace quibbo {
namespace {

// Returns a reference to the pointer itself, which lets SetClient assign through it. The slot does
// not own the client, so whoever sets it must reset it before the client is destroyed.
net::remote_config::Client*& ClientSlot() {
  static net::remote_config::Client* client = nullptr;
  return client;
}

net::remote_config::ConfigValue Value(const std::string& key) {
  auto* client = ClientSlot();
  return client ? client->GetValue(key) : net::remote_config::ConfigValue();
}

}  // namespace

std::vector<std::string> FbRemoteConfig::themeListJp;
std::vector<std::string> FbRemoteConfig::themeListEn;
std::vector<std::string> FbRemoteConfig::adjectiveListJp;
std::vector<std::string> FbRemoteConfig::adjectiveListEn;

void FbRemoteConfig::SetClient(net::remote_config::Client* client) { ClientSlot() = client; }
net::remote_config::Client* FbRemoteConfig::GetClient() { return ClientSlot(); }

// Int values are the integer view cut to 32 bits; floats the double view narrowed.
int FbRemoteConfig::GetInt(const std::string& key) {
  // Going through the unsigned type keeps the low 32 bits: 4294967297 reads as 1, and 4294967295
  // as -1.
  return static_cast<int>(static_cast<std::uint32_t>(Value(key).AsLong()));
}
float FbRemoteConfig::GetFloat(const std::string& key) { return static_cast<float>(Value(key).AsDouble()); }
std::string FbRemoteConfig::GetString(const std::string& key) { return Value(key).AsString(); }

float FbRemoteConfig::Version() { return GetFloat("Version"); }
std::string FbRemoteConfig::WhatsNewJp() { return GetString("WhatsNewJp"); }
std::string FbRemoteConfig::WhatsNewEn() { return GetString("WhatsNewEn"); }
int FbRemoteConfig::TimeLimit() { return GetInt("TimeLimit"); }
int FbRemoteConfig::TimeLimitAlone() { return GetInt("TimeLimitAlone"); }
int FbRemoteConfig::TimeLimitSolo() { return GetInt("TimeLimitSolo"); }
float FbRemoteConfig::RateAdjective() { return GetFloat("RateAdjective"); }
float FbRemoteConfig::ThemeTheme() { return GetFloat("ThemeTheme"); }
int FbRemoteConfig::PunTimeout() { return GetInt("PunTimeout"); }
int FbRemoteConfig::HotDelta() { return GetInt("HotDelta"); }
int FbRemoteConfig::MaxTurn() { return GetInt("MaxTurn"); }
int FbRemoteConfig::Fetcher() { return GetInt("Fetcher"); }

const std::vector<std::string>& FbRemoteConfig::ThemeList() {
  // The caller gets a reference to the static list. The next FetchComplete replaces its contents,
  // so references to single words must not be kept across a fetch.
  return Util::IsJapanese() ? themeListJp : themeListEn;
}
const std::vector<std::string>& FbRemoteConfig::AdjectiveList() {
  return Util::IsJapanese() ? adjectiveListJp : adjectiveListEn;
}

std::vector<std::string> FbRemoteConfig::Csv2Array(std::string_view text) {
  std::string kept;
  kept.reserve(text.size());
  for (char c : text) {
    // Spaces inside a word go too, so "ice cream" becomes "icecream". Bytes of multi-byte UTF-8
    // characters never equal these ASCII values, so Japanese text passes through whole.
    if (c != '\r' && c != '\n' && c != ' ') kept += c;
  }
  // Only one comma is dropped: "a,b,," becomes "a,b," and splits into "a", "b" and an empty piece.
  if (!kept.empty() && kept.back() == ',') kept.pop_back();
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (;;) {
    std::size_t comma = kept.find(',', start);
    // After the last comma the search gives npos, and npos minus start is still longer than the
    // rest, so substr stops at the end of the text. An empty text passes here once and yields one
    // empty piece, not an empty list.
    pieces.push_back(kept.substr(start, comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return pieces;
}

void FbRemoteConfig::LogKeys() {
  std::string line = "LogKeys:\n";
  if (auto* client = ClientSlot()) {
    for (const auto& key : client->Keys()) line += key + ", ";
  }
  engine::LogDebug(line);
}

void FbRemoteConfig::LogData() {
  std::string line = "LogData:\n";
  auto add = [&line](const char* label, const std::string& value) { line += std::string(label) + value + "\n"; };
  add("Version=", std::to_string(Version()));
  add("WhatsNewJp=", WhatsNewJp());
  add("WhatsNewEn=", WhatsNewEn());
  add("TimeLimit=", std::to_string(TimeLimit()));
  add("TimeLimitAlone=", std::to_string(TimeLimitAlone()));
  add("RateAdjective=", std::to_string(RateAdjective()));
  add("PunTimeout=", std::to_string(PunTimeout()));
  // The lists are logged as raw text because FetchComplete calls this before it parses them.
  add("ThemeList=", GetString("ThemeList"));
  add("ThemeListEn=", GetString("ThemeListEn"));
  add("AdjectiveList=", GetString("AdjectiveList"));
  add("AdjectiveListEn=", GetString("AdjectiveListEn"));
  engine::LogDebug(line);
}

void FbRemoteConfig::FetchComplete() {
  LogKeys();
  LogData();
  themeListJp = Csv2Array(GetString("ThemeList"));
  themeListEn = Csv2Array(GetString("ThemeListEn"));
  adjectiveListJp = Csv2Array(GetString("AdjectiveList"));
  adjectiveListEn = Csv2Array(GetString("AdjectiveListEn"));
  // Runs last, since it may open a panel; by then the word lists match the fetched values.
  FbUpdates::Check();
}

}  // namespace quibbo
