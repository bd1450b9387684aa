/*
 * Declares the command line shared by the fleet and the bot processes it starts, and derives each
 * bot's paths from the parsed values. AddBotOptions fills in the computed defaults and binds each
 * option to a field, so the struct must outlive the parsing. The path functions read those fields
 * and are meant to be called afterwards.
 */
#include "tools/bot/bot_options.h"

#include <cstdlib>

#include "game/backend/nc_settings.h"
#include "game/scenes/server_settings.h"

namespace quibbo::bot {
namespace {

// An empty XDG_DATA_HOME counts as unset. With HOME=/home/me the result is
// /home/me/.local/share/quibbo-bots; without HOME the path starts at the current folder.
std::string DefaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  std::string base = xdg && *xdg ? xdg : std::string(home ? home : ".") + "/.local/share";
  return base + "/quibbo-bots";
}

// Numbered("runs", 3, ".log") gives "runs/bot3.log".
std::string Numbered(const std::string& dir, int index, const std::string& suffix) {
  return dir + "/bot" + std::to_string(index) + suffix;
}

}  // namespace

void AddBotOptions(CLI::App& app, BotOptions& o) {
  // These must be set before the options are declared, because capture_default_str copies the
  // current value into the help text. An option added below reaches a bot process only if
  // PlayerArgs in bot_fleet.cpp passes it on.
  o.server = ServerSettings::kDefaultUrl;
  o.appId = CurrentNcSettings().appId;
  o.dataDir = DefaultDataDir();
  app.add_option("--server", o.server, "where quibbo-server listens (room service, backend, configuration)")
      ->type_name("URL")
      ->capture_default_str();
  app.add_option("--app-id", o.appId, "application id the server expects")->capture_default_str();
  app.add_option("--count", o.count, "how many bots play; each is its own headless game process")
      ->type_name("N")
      ->check(CLI::Range(1, 1000))
      ->capture_default_str();
  app.add_option("--accuracy", o.accuracy, "chance that a guessing bot taps the right answer (0..1)")
      ->type_name("P")
      ->check(CLI::Range(0.0, 1.0))
      ->capture_default_str();
  app.add_option("--seed", o.seed,
                 "seed of the bots' names, thinking times, answers, chats and pictures (same seed, same bots)")
      ->type_name("S")
      ->capture_default_str();
  app.add_option("--turn-log-dir", o.turnLogDir,
                 "write each bot's turn log (one JSON line per turn and one for the result) to DIR/botN.jsonl")
      ->type_name("DIR");
  app.add_option("--matches", o.matches,
                 "matches each bot plays to their result before it quits (it retries in between); 0: no end")
      ->type_name("M")
      ->check(CLI::NonNegativeNumber)
      ->capture_default_str();
  app.add_option("--data-dir", o.dataDir,
                 "folder holding each bot's data folder (DIR/botN: account, save, preferences)")
      ->type_name("DIR")
      ->capture_default_str();
  app.add_option("--log-dir", o.logDir, "where each bot's game output goes, DIR/botN.log (default: --data-dir)")
      ->type_name("DIR");
  // RunPlayer divides by this value to get the frame time, so the range also keeps zero out.
  app.add_option("--fps", o.fps, "frames per second each headless bot runs (fewer: cheaper, coarser strokes)")
      ->check(CLI::Range(10, 60))
      ->capture_default_str();
  app.add_option("--chat", o.chatChance, "chance of a chat phrase after an answer and at the result (0..1)")
      ->check(CLI::Range(0.0, 1.0))
      ->capture_default_str();
  app.add_option("--draw-share", o.drawShare, "at most this part of a turn's time goes into a bot's drawing")
      ->check(CLI::Range(0.1, 0.9))
      ->capture_default_str();
  app.add_option("--stuck-seconds", o.stuckSeconds,
                 "a bot that sees nothing move on for this long fails (and says where it was)")
      ->check(CLI::Range(30.0, 3600.0))
      ->capture_default_str();
  app.add_option("--screenshot-dir", o.screenshotDir,
                 "bot 1 draws its frames and writes a PNG a few seconds into each turn and each result here "
                 "(DIR/turnNN-ROLE.png, DIR/resultM.png); the other bots never draw")
      ->type_name("DIR");
  // What the fleet tells each bot process it starts; not for people.
  app.add_option("--player", o.player, "(internal) run as bot N of a fleet")->group("");
  // The empty group name hides an option from the help text while it still parses.
  app.add_option("--name", o.name, "(internal) the bot's name")->group("");
}

std::string BotDataDir(const BotOptions& o, int index) { return Numbered(o.dataDir, index, ""); }

// An empty path when no folder was given; the caller gets no default place.
std::string BotTurnLog(const BotOptions& o, int index) {
  return o.turnLogDir.empty() ? "" : Numbered(o.turnLogDir, index, ".jsonl");
}

// Without --log-dir the logs lie beside the data folders: bot3.log next to bot3.
std::string BotLogFile(const BotOptions& o, int index) {
  return Numbered(o.logDir.empty() ? o.dataDir : o.logDir, index, ".log");
}

}  // namespace quibbo::bot
