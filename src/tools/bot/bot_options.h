// quibbo-bot's command line: what the fleet of bots is told, and what one bot
// process (started by the fleet with --player) is told. Plain values; the
// program's one thread.
#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <string>

namespace quibbo::bot {

struct BotOptions {
  std::string server;
  std::string appId;
  int count = 1;
  double accuracy = 0.7;
  std::uint32_t seed = 1;
  std::string turnLogDir;
  int matches = 1;
  std::string dataDir;
  std::string logDir;
  int fps = 30;
  double chatChance = 0.25;
  double drawShare = 0.5;
  double stuckSeconds = 300;
  std::string screenshotDir;
  // Set by the fleet for each bot process it starts: the bot's number (from 1) and name.
  int player = 0;
  std::string name;
};

// Declares every option on `app`, writing into `options` (defaults filled in).
void AddBotOptions(CLI::App& app, BotOptions& options);

// The folders of bot `index` (from 1) of a fleet.
std::string BotDataDir(const BotOptions& options, int index);
std::string BotTurnLog(const BotOptions& options, int index);
std::string BotLogFile(const BotOptions& options, int index);

}  // namespace quibbo::bot
