// The game's remote configuration values: one accessor per remote key, read
// from the client's active values at each call, and the four word lists,
// converted from comma-separated text after each fetch. Nothing has an in-game
// default: a missing key reads as 0 or the empty text.
// Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "net/remote_config/remote_config_client.h"

namespace quibbo {

class FbRemoteConfig {
 public:
  // The client the accessors read; set once at start (null: every key reads as missing).
  static void SetClient(net::remote_config::Client* client);
  static net::remote_config::Client* GetClient();

  static float Version();
  static std::string WhatsNewJp();
  static std::string WhatsNewEn();
  static int TimeLimit();
  static int TimeLimitAlone();
  static int TimeLimitSolo();
  static float RateAdjective();
  static float ThemeTheme();
  static int PunTimeout();
  static int HotDelta();
  static int MaxTurn();
  static int Fetcher();

  // The lists of the game's language (Japanese: Util.IsJapanese always answers true).
  static const std::vector<std::string>& ThemeList();
  static const std::vector<std::string>& AdjectiveList();

  static std::vector<std::string> themeListJp;
  static std::vector<std::string> themeListEn;
  static std::vector<std::string> adjectiveListJp;
  static std::vector<std::string> adjectiveListEn;

  // After a fetch: log keys and values, rebuild the lists, run the update check.
  static void FetchComplete();
  static void LogKeys();
  static void LogData();

  // "a, b,\r\nc," -> {"a", "b", "c"}: drops CR, LF and ASCII spaces, one trailing comma,
  // then splits at every comma, keeping empty pieces.
  static std::vector<std::string> Csv2Array(std::string_view text);

  static int GetInt(const std::string& key);
  static float GetFloat(const std::string& key);
  static std::string GetString(const std::string& key);
};

}  // namespace quibbo
